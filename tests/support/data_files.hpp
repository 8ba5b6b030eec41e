// SPDX-License-Identifier: MIT
// Hull data files for tests of the complete program: the 102 records of the
// file as text, built from the 50 value fields.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace testing_support {

struct HullData {
    std::array<std::string, 4> particulars;    // T, displacement, KG, h
    std::array<std::string, 23> half_breadths; // stations 1, 1 1/2, 2 ... 20, 20 1/2, 21
    std::array<std::string, 23> multipliers;
};

inline HullData box_hull_data() {
    HullData data{{"4.0", "4100.0", "3.0", "5.0"}, {}, {}};
    data.half_breadths.fill("5.0");
    data.multipliers = {"0.5", "2.", "1.5", "4.", "2.", "4.", "2.", "4.", "2.",  "4.", "2.", "4.",
                        "2.",  "4.", "2.",  "4.", "2.", "4.", "2.", "4.", "1.5", "2.", "0.5"};
    return data;
}

// Records 1 to 102: a caption record above every value, and the two
// skipped records 9 and 56.
inline std::vector<std::string> data_records(const HullData& data) {
    std::vector<std::string> records;
    const auto value = [&](const std::string& caption, const std::string& text) {
        records.push_back(caption);
        records.push_back(text);
    };
    for (std::size_t k = 0; k < data.particulars.size(); ++k) {
        value("particular " + std::to_string(k + 1), data.particulars[k]);
    }
    records.emplace_back("half-breadths");
    for (std::size_t k = 0; k < data.half_breadths.size(); ++k) {
        value("half-breadth " + std::to_string(k + 1), data.half_breadths[k]);
    }
    records.emplace_back("multipliers");
    for (std::size_t k = 0; k < data.multipliers.size(); ++k) {
        value("multiplier " + std::to_string(k + 1), data.multipliers[k]);
    }
    return records;
}

// The first `count` records, each ended by `line_end`.
inline std::string data_file(const std::vector<std::string>& records, std::size_t count = 102,
                             const std::string& line_end = "\n") {
    std::string text;
    for (std::size_t k = 0; k < count && k < records.size(); ++k) {
        text += records[k] + line_end;
    }
    return text;
}

inline std::string data_file(const HullData& data) {
    return data_file(data_records(data));
}

} // namespace testing_support
