// SPDX-License-Identifier: MIT
// The run's fixed sequence: which value is read when, which report lines
// are written between the reads, and the calculation at the end.
#pragma once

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

// The stations between the half stations, numbered as in the report.
inline constexpr std::int32_t FIRST_NUMBERED_STATION = 2;
inline constexpr std::int32_t LAST_NUMBERED_STATION = 20;
// Index of station 21 in the table of whole stations.
inline constexpr std::size_t LAST_WHOLE = WHOLE_STATIONS - 1;

// Performs the run's reads, skips and writes in their one order, with the
// calculation between the last read and the results. `io.read(value)` reads
// the next value of the data file (two records, through VALUE_LINE),
// `io.skip()` skips one record, and `io.write(layout, values)` writes report
// lines. The particulars are echoed once all four are read, each
// half-breadth as soon as it is read; the multipliers are not echoed.
template <typename Io>
void run_steps(Io& io, RunData& data) {
    ShipParticulars& particulars = data.particulars;
    StationTable& stations = data.stations;
    io.read(particulars.mean_draught);
    io.read(particulars.displacement);
    io.read(particulars.kg);
    io.read(particulars.ordinate_spacing);
    io.write(PARTICULARS_ECHO, {particulars.mean_draught, particulars.displacement, particulars.kg,
                                particulars.ordinate_spacing});
    io.skip();

    io.write(STATION_HEADING, {});
    io.read(stations.whole[0].half_breadth);
    io.write(STATION_1_LINE, {stations.whole[0].half_breadth});
    io.read(stations.half_1.half_breadth);
    io.write(STATION_1_HALF_LINE, {stations.half_1.half_breadth});
    for (std::int32_t station = FIRST_NUMBERED_STATION; station <= LAST_NUMBERED_STATION;
         ++station) {
        float& half_breadth = stations.whole[static_cast<std::size_t>(station - 1)].half_breadth;
        io.read(half_breadth);
        io.write(STATION_LINE, {station, half_breadth});
    }
    io.read(stations.half_20.half_breadth);
    io.write(STATION_20_HALF_LINE, {stations.half_20.half_breadth});
    io.read(stations.whole[LAST_WHOLE].half_breadth);
    io.write(STATION_21_LINE, {stations.whole[LAST_WHOLE].half_breadth});
    io.skip();

    io.read(stations.whole[0].multiplier);
    io.read(stations.half_1.multiplier);
    for (std::int32_t station = FIRST_NUMBERED_STATION; station <= LAST_NUMBERED_STATION;
         ++station) {
        io.read(stations.whole[static_cast<std::size_t>(station - 1)].multiplier);
    }
    io.read(stations.half_20.multiplier);
    io.read(stations.whole[LAST_WHOLE].multiplier);

    data.results = compute_hydrostatics(particulars, stations);
    const HydrostaticResults& results = data.results;
    io.write(RESULTS_BLOCK, {results.waterplane_area, results.kb, results.bm, results.gm});
}

} // namespace hydro
