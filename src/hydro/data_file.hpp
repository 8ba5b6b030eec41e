// SPDX-License-Identifier: MIT
// The hull data file: every value stands in columns 1 to 12 of a record of
// its own, below one record the program never looks at (free for a caption).
// Columns 13 on are free for comments.
//
//  records   1-8    mean draught, displacement, KG, ordinate spacing
//  record    9      skipped
//  records  10-55   half-breadths of stations 1, 1 1/2, 2 ... 20, 20 1/2, 21
//  record   56      skipped
//  records  57-102  multipliers, in the same station order
#pragma once

#include "recio/layout.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace hydro {

inline constexpr std::string_view DATA_FILE_NAME = "tervox.dat";
inline constexpr std::string_view REPORT_FILE_NAME = "tervox.out";

// Every value stands in columns 1 to VALUE_COLUMNS of its record (columns
// VALUE_COLUMNS + 1 on are free for comments), and a number without a
// decimal point has IMPLIED_DIGITS implied fraction digits: `3500000` reads
// as 3.5.
inline constexpr int VALUE_COLUMNS = 12;
inline constexpr int IMPLIED_DIGITS = 6;
inline constexpr std::array VALUE_LINE{recio::NextRecordItem,
                                       recio::RealField(VALUE_COLUMNS, IMPLIED_DIGITS)};

// The records a complete run reads, and the values they hold.
inline constexpr std::size_t DATA_RECORDS = 102;
inline constexpr std::size_t PARTICULARS = 4;
inline constexpr std::size_t STATIONS = 23;
inline constexpr std::size_t DATA_VALUES = PARTICULARS + 2 * STATIONS;

// The stations in the order the file gives them.
inline constexpr std::array<std::string_view, STATIONS> STATION_LABELS{
    "1",  "1 1/2", "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",      "10", "11",
    "12", "13",    "14", "15", "16", "17", "18", "19", "20", "20 1/2", "21"};

// The half stations' places in that order.
inline constexpr std::size_t HALF_1_IN_FILE = 1;
inline constexpr std::size_t HALF_20_IN_FILE = STATIONS - 2;

// Where each station stands, in ordinate spacings from station 1, in file
// order; station 21 stands LENGTH_IN_SPACINGS from station 1.
inline constexpr std::size_t LENGTH_IN_SPACINGS = 20;
inline constexpr std::array<double, STATIONS> STATION_POSITIONS{
    0.0,  0.5,  1.0,  2.0,  3.0,  4.0,  5.0,  6.0,  7.0,  8.0,  9.0, 10.0,
    11.0, 12.0, 13.0, 14.0, 15.0, 16.0, 17.0, 18.0, 19.0, 19.5, 20.0};

// Simpson's first rule over these stations, in file order: with the half
// stations (the multipliers the template holds), and for a hull without
// half-station offsets (the half stations' multipliers 0). Either set sums
// to 60, so that (h / 3) times it is the length 20 h.
inline constexpr std::array<float, STATIONS> SIMPSON_MULTIPLIERS{
    0.5f, 2.0f, 1.5f, 4.0f, 2.0f, 4.0f, 2.0f, 4.0f, 2.0f, 4.0f, 2.0f, 4.0f,
    2.0f, 4.0f, 2.0f, 4.0f, 2.0f, 4.0f, 2.0f, 4.0f, 1.5f, 2.0f, 0.5f};
inline constexpr std::array<float, STATIONS> SIMPSON_MULTIPLIERS_WHOLE_STATIONS{
    1.0f, 0.0f, 4.0f, 2.0f, 4.0f, 2.0f, 4.0f, 2.0f, 4.0f, 2.0f, 4.0f, 2.0f,
    4.0f, 2.0f, 4.0f, 2.0f, 4.0f, 2.0f, 4.0f, 2.0f, 4.0f, 0.0f, 1.0f};
// A hull taken off a lines plan at 11 stations (0 to 10, spaced 2 h): the
// plan's station p is station 2p + 1, and Simpson's rule over the plan's 10
// intervals, doubled because h is half its spacing, counts those alone.
inline constexpr std::array<float, STATIONS> SIMPSON_MULTIPLIERS_PLAN_STATIONS{
    2.0f, 0.0f, 0.0f, 8.0f, 0.0f, 4.0f, 0.0f, 8.0f, 0.0f, 4.0f, 0.0f, 8.0f,
    0.0f, 4.0f, 0.0f, 8.0f, 0.0f, 4.0f, 0.0f, 8.0f, 0.0f, 0.0f, 2.0f};

enum class Quantity : std::uint8_t {
    mean_draught,
    displacement,
    kg,
    ordinate_spacing,
    half_breadth,
    multiplier,
};

// One value of the file: what it is, and of which station (empty for the
// four particulars).
struct DataValue {
    Quantity quantity;
    std::string_view station;
};

// The file's 50 values in file order: the particulars, then the
// half-breadths and the multipliers of the stations in station order.
inline constexpr std::array<DataValue, DATA_VALUES> DATA_FILE_VALUES = [] {
    std::array<DataValue, DATA_VALUES> values{};
    values[0] = {Quantity::mean_draught, {}};
    values[1] = {Quantity::displacement, {}};
    values[2] = {Quantity::kg, {}};
    values[3] = {Quantity::ordinate_spacing, {}};
    for (std::size_t k = 0; k < STATIONS; ++k) {
        values[PARTICULARS + k] = {Quantity::half_breadth, STATION_LABELS[k]};
        values[PARTICULARS + STATIONS + k] = {Quantity::multiplier, STATION_LABELS[k]};
    }
    return values;
}();

} // namespace hydro
