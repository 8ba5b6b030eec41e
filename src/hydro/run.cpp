// SPDX-License-Identifier: MIT
#include "hydro/run.hpp"

#include "hydro/data_file.hpp"
#include "hydro/hydrostatics.hpp"
#include "hydro/report_layouts.hpp"
#include "recio/diagnostics.hpp"
#include "recio/record_input.hpp"
#include "recio/units.hpp"
#include "recio/walk.hpp"

#include <cstdint>

namespace hydro {
namespace {

using recio::DATA_UNIT;
using recio::REPORT_UNIT;

// The stations between the half stations, numbered as in the report.
constexpr std::int32_t FIRST_NUMBERED_STATION = 2;
constexpr std::int32_t LAST_NUMBERED_STATION = 20;
// Index of station 21 in the table of whole stations.
constexpr std::size_t LAST_WHOLE = WHOLE_STATIONS - 1;

void read_value(float& target) {
    recio::read_layout(DATA_UNIT, VALUE_LINE, {&target});
}

void write_half_breadth(recio::RecordLayout layout, float half_breadth) {
    recio::write_layout(REPORT_UNIT, layout, {half_breadth});
}

} // namespace

void run() {
    recio::open_old(DATA_UNIT, DATA_FILE_NAME);
    recio::open_old(REPORT_UNIT, REPORT_FILE_NAME);

    ShipParticulars particulars;
    StationTable stations;

    read_value(particulars.mean_draught);
    read_value(particulars.displacement);
    read_value(particulars.kg);
    read_value(particulars.ordinate_spacing);
    recio::write_layout(REPORT_UNIT, PARTICULARS_ECHO,
                        {particulars.mean_draught, particulars.displacement, particulars.kg,
                         particulars.ordinate_spacing});
    recio::skip_record(DATA_UNIT);

    recio::write_layout(REPORT_UNIT, STATION_HEADING, {});
    read_value(stations.whole[0].half_breadth);
    write_half_breadth(STATION_1_LINE, stations.whole[0].half_breadth);
    read_value(stations.half_1.half_breadth);
    write_half_breadth(STATION_1_HALF_LINE, stations.half_1.half_breadth);
    for (std::int32_t station = FIRST_NUMBERED_STATION; station <= LAST_NUMBERED_STATION;
         ++station) {
        float& half_breadth = stations.whole[static_cast<std::size_t>(station - 1)].half_breadth;
        read_value(half_breadth);
        recio::write_layout(REPORT_UNIT, STATION_LINE, {station, half_breadth});
    }
    read_value(stations.half_20.half_breadth);
    write_half_breadth(STATION_20_HALF_LINE, stations.half_20.half_breadth);
    read_value(stations.whole[LAST_WHOLE].half_breadth);
    write_half_breadth(STATION_21_LINE, stations.whole[LAST_WHOLE].half_breadth);
    recio::skip_record(DATA_UNIT);

    // Multipliers are read in the same station order and not echoed.
    read_value(stations.whole[0].multiplier);
    read_value(stations.half_1.multiplier);
    for (std::int32_t station = FIRST_NUMBERED_STATION; station <= LAST_NUMBERED_STATION;
         ++station) {
        read_value(stations.whole[static_cast<std::size_t>(station - 1)].multiplier);
    }
    read_value(stations.half_20.multiplier);
    read_value(stations.whole[LAST_WHOLE].multiplier);

    const HydrostaticResults results = compute_hydrostatics(particulars, stations);
    recio::write_layout(REPORT_UNIT, RESULTS_BLOCK,
                        {results.waterplane_area, results.kb, results.bm, results.gm});
    recio::stop_run();
}

} // namespace hydro
