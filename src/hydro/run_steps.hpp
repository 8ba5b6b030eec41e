// SPDX-License-Identifier: MIT
// The run's fixed sequence: which value is read when, which report lines
// are written between the reads, and the calculation at the end.
#pragma once

#include "hydro/data_file.hpp"
#include "hydro/hydrostatics.hpp"
#include "hydro/report_layouts.hpp"
#include "recio/layout.hpp"

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace hydro {

// What a run reads and computes.
struct RunData {
    ShipParticulars particulars;
    StationTable stations;
    HydrostaticResults results;
};

// The station of the file's k-th station (file order 1, 1 1/2, 2, ..., 20,
// 20 1/2, 21) in the table of the calculation.
inline Station& station_in_file_order(StationTable& stations, std::size_t k) {
    if (k == HALF_1_IN_FILE) {
        return stations.half_1;
    }
    if (k == HALF_20_IN_FILE) {
        return stations.half_20;
    }
    return stations.whole[k < HALF_1_IN_FILE ? k : k < HALF_20_IN_FILE ? k - 1 : k - 2];
}

// Where a run stores the file's k-th value (DATA_FILE_VALUES[k]).
inline float& value_slot(RunData& data, std::size_t k) {
    ShipParticulars& p = data.particulars;
    float* const particulars[PARTICULARS] = {&p.mean_draught, &p.displacement, &p.kg,
                                             &p.ordinate_spacing};
    if (k < PARTICULARS) {
        return *particulars[k];
    }
    // cppcheck-suppress constVariable
    Station& station = station_in_file_order(data.stations, (k - PARTICULARS) % STATIONS);
    return k < PARTICULARS + STATIONS ? station.half_breadth : station.multiplier;
}

// The report line that echoes the half-breadth of the file's k-th station.
template <typename Io>
void write_station_line(Io& io, std::size_t k, float half_breadth) {
    if (k == 0) {
        io.write(STATION_1_LINE, {half_breadth});
    } else if (k == HALF_1_IN_FILE) {
        io.write(STATION_1_HALF_LINE, {half_breadth});
    } else if (k == HALF_20_IN_FILE) {
        io.write(STATION_20_HALF_LINE, {half_breadth});
    } else if (k == STATIONS - 1) {
        io.write(STATION_21_LINE, {half_breadth});
    } else {
        // Stations 2 to 20, numbered in the report by their counter.
        io.write(STATION_LINE, {static_cast<std::int32_t>(k), half_breadth});
    }
}

// Performs the run's reads, skips and writes in their one order, with the
// calculation between the last read and the results. The values are read in
// the order of DATA_FILE_VALUES: `io.read(what, target)` reads the next
// value of the data file (two records, through VALUE_LINE) into `target`,
// `io.skip()` skips one record, and `io.write(layout, values)` writes report
// lines. The particulars are echoed once all four are read, each
// half-breadth as soon as it is read; the multipliers are not echoed.
template <typename Io>
void run_steps(Io& io, RunData& data) {
    const auto read = [&](std::size_t k) -> float& {
        float& target = value_slot(data, k);
        io.read(DATA_FILE_VALUES[k], target);
        return target;
    };
    for (std::size_t k = 0; k < PARTICULARS; ++k) {
        read(k);
    }
    const ShipParticulars& particulars = data.particulars;
    io.write(PARTICULARS_ECHO, {particulars.mean_draught, particulars.displacement, particulars.kg,
                                particulars.ordinate_spacing});
    io.skip();

    io.write(STATION_HEADING, {});
    for (std::size_t k = 0; k < STATIONS; ++k) {
        write_station_line(io, k, read(PARTICULARS + k));
    }
    io.skip();

    for (std::size_t k = 0; k < STATIONS; ++k) {
        read(PARTICULARS + STATIONS + k);
    }

    data.results = compute_hydrostatics(particulars, data.stations);
    const HydrostaticResults& results = data.results;
    io.write(RESULTS_BLOCK, {results.waterplane_area, results.kb, results.bm, results.gm});
}

} // namespace hydro
