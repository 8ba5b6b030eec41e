// SPDX-License-Identifier: MIT
#include "check/catalog.hpp"

namespace check {

std::optional<FindingId> finding_named(std::string_view name) {
    for (const FindingKind& kind : FINDINGS) {
        if (kind.name == name) {
            return kind.id;
        }
    }
    return std::nullopt;
}

std::string_view level_word(Level level) {
    switch (level) {
    case Level::error:
        return "error";
    case Level::warning:
        return "warning";
    case Level::note:
        break;
    }
    return "note";
}

} // namespace check
