// SPDX-License-Identifier: MIT
#include "check/catalog.hpp"

#include <algorithm>

namespace check {

std::optional<FindingId> finding_named(std::string_view name) {
    // The match is exact, case included: "kg-negative" is found, "KG-negative" is not.
    const auto* kind = std::find_if(FINDINGS.begin(), FINDINGS.end(),
                                    [name](const FindingKind& k) { return k.name == name; });
    return kind == FINDINGS.end() ? std::nullopt : std::optional<FindingId>(kind->id);
}

std::string_view level_word(Level level) {
    switch (level) {
    case Level::error:
        return "error";
    case Level::warning:
        return "warning";
    // A note leaves the switch for the return below, so every path gives a word.
    case Level::note:
        break;
    }
    return "note";
}

} // namespace check
