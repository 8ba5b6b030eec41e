// SPDX-License-Identifier: MIT
// Hulls the tests share.
#pragma once

#include "hydro/hydrostatics.hpp"

#include <array>

namespace testing_support {

// Simpson multipliers of stations 1, 1 1/2, 2, ..., 20, 20 1/2, 21.
inline constexpr std::array<float, 23> STANDARD_MULTIPLIERS{
    0.5f, 2.0f, 1.5f, 4.0f, 2.0f, 4.0f, 2.0f, 4.0f, 2.0f, 4.0f, 2.0f, 4.0f,
    2.0f, 4.0f, 2.0f, 4.0f, 2.0f, 4.0f, 2.0f, 4.0f, 1.5f, 2.0f, 0.5f};

// Fills a station table from 23 values in station order 1, 1 1/2, 2 ... 21.
inline hydro::StationTable stations_in_order(const std::array<float, 23>& half_breadths,
                                             const std::array<float, 23>& multipliers) {
    hydro::StationTable table;
    const auto set = [&](hydro::Station& station, std::size_t k) {
        station.half_breadth = half_breadths[k];
        station.multiplier = multipliers[k];
    };
    set(table.whole[0], 0);
    set(table.half_1, 1);
    for (std::size_t k = 1; k <= 19; ++k) {
        set(table.whole[k], k + 1);
    }
    set(table.half_20, 21);
    set(table.whole[20], 22);
    return table;
}

inline std::array<float, 23> all(float value) {
    std::array<float, 23> values;
    values.fill(value);
    return values;
}

// T 4, displacement 4100, KG 3, h 5, every half-breadth 5.
inline constexpr hydro::ShipParticulars BOX_PARTICULARS{4.0f, 4100.0f, 3.0f, 5.0f};
inline hydro::StationTable box_stations() {
    return stations_in_order(all(5.0f), STANDARD_MULTIPLIERS);
}

} // namespace testing_support
