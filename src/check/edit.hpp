// SPDX-License-Identifier: MIT
// A finding's fix: the edits that mend the file where the finding is
// certain of the right text (safe), or where its likeliest explanation
// gives one (unsafe, applied only when asked). An edit replaces the bytes of
// one line from first_column to last_column (counted from 1, inclusive) by
// its text; an insertion at column A has last_column A - 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace check {

enum class Applicability : std::uint8_t { safe, unsafe };

struct Edit {
    std::size_t line = 0;
    std::size_t first_column = 0;
    std::size_t last_column = 0;
    std::string text;
};

struct Fix {
    Applicability applicability = Applicability::safe;
    std::vector<Edit> edits;
};

// "safe" or "unsafe": the word of the JSON and of the explanations.
constexpr std::string_view applicability_word(Applicability applicability) {
    return applicability == Applicability::safe ? "safe" : "unsafe";
}

} // namespace check
