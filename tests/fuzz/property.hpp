// SPDX-License-Identifier: MIT
// A property of a fuzz harness: a broken one aborts, which libFuzzer
// reports with the input that broke it; and the report files the harnesses share.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

namespace fuzz {

// What tervox.out holds before a run: a run that stops before its first
// write leaves it as it is.
inline const std::string OLD_REPORT = "old report\r\n";

// The report's lines as tervox writes them, each ended by CR LF.
inline std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

inline void check(bool property) {
    if (!property) {
        std::abort();
    }
}

} // namespace fuzz
