// SPDX-License-Identifier: MIT
// The report of the box-shaped hull (T 4, displacement 4100, KG 3, h 5, all
// half-breadths 5, standard multipliers), written out byte for byte from the
// report's definition: Shift_JIS captions, 29-byte lines, CR LF ends.
#pragma once

#include <string>
#include <string_view>

namespace testing_support {

// Captions, padded to 20 bytes: the Shift_JIS bytes of
// " 平均吃水", " 排水量", " キール上重心高さ", " オーヂネート間長さ",
// " 水線面積", " キール上浮心高さ", " メタセンタ半径", " メタセンタ高さ".
inline const std::string MEAN_DRAUGHT =
    "\x20\x95\xBD\x8B\xCF\x8B\x68\x90\x85" + std::string(11, ' ');
inline const std::string DISPLACEMENT = "\x20\x94\x72\x90\x85\x97\xCA" + std::string(13, ' ');
inline const std::string KG =
    "\x20\x83\x4C\x81\x5B\x83\x8B\x8F\xE3\x8F\x64\x90\x53\x8D\x82\x82\xB3   ";
inline const std::string SPACING =
    "\x20\x83\x49\x81\x5B\x83\x61\x83\x6C\x81\x5B\x83\x67\x8A\xD4\x92\xB7\x82\xB3 ";
inline const std::string AREA = "\x20\x90\x85\x90\xFC\x96\xCA\x90\xCF" + std::string(11, ' ');
inline const std::string KB =
    "\x20\x83\x4C\x81\x5B\x83\x8B\x8F\xE3\x95\x82\x90\x53\x8D\x82\x82\xB3   ";
inline const std::string BM = "\x20\x83\x81\x83\x5E\x83\x5A\x83\x93\x83\x5E\x94\xBC\x8C\x61     ";
inline const std::string GM = "\x20\x83\x81\x83\x5E\x83\x5A\x83\x93\x83\x5E\x8D\x82\x82\xB3     ";
// " オーヂネート番号 " and "   水線半幅".
inline const std::string HEADING =
    "\x20\x83\x49\x81\x5B\x83\x61\x83\x6C\x81\x5B\x83\x67\x94\xD4\x8D\x86\x20"
    "\x20\x20\x20\x90\x85\x90\xFC\x94\xBC\x95\x9D";

inline std::string report_line(std::string_view text) {
    return std::string(text) + "\r\n";
}

// Lines 1 to 29: the echo of the particulars and of the 23 half-breadths.
inline std::string box_report_echo() {
    std::string report = report_line(MEAN_DRAUGHT + "    4.000") +
                         report_line(DISPLACEMENT + " 4100.000") + report_line(KG + "    3.000") +
                         report_line(SPACING + "    5.000") + report_line("") +
                         report_line(HEADING);
    const std::string half_breadth = "         5.000";
    report += report_line("              1" + half_breadth);
    report += report_line("          1 1/2" + half_breadth);
    for (int station = 2; station <= 20; ++station) {
        const std::string number = std::to_string(station);
        report += report_line(std::string(15 - number.size(), ' ') + number + half_breadth);
    }
    report += report_line("         20 1/2" + half_breadth);
    report += report_line("             21" + half_breadth);
    return report;
}

// Lines 30 to 34: the results.
inline std::string box_report_results() {
    return report_line("") + report_line(AREA + " 1000.000") + report_line(KB + "    2.000") +
           report_line(BM + "    2.083") + report_line(GM + "    1.083");
}

inline std::string box_report() {
    return box_report_echo() + box_report_results();
}

// Report lines 1 to `count` of the box hull.
inline std::string box_report_lines(std::size_t count) {
    const std::string full = box_report();
    std::size_t end = 0;
    for (std::size_t k = 0; k < count; ++k) {
        end = full.find("\r\n", end) + 2;
    }
    return full.substr(0, end);
}

} // namespace testing_support
