// SPDX-License-Identifier: MIT
// The checker's fixes held for any bytes: the safe fixes applied until none
// is left change nothing more when applied again, keep the file's lines
// (none added, none lost) and every byte of the lines they do not mend, and
// tervox reads every value of those lines as before. With the unsafe fixes
// too, the lines not mended stay as they were. And an input that no fix
// changes is taken as meant: every slip of fix_slips.hpp made at each of
// its values keeps the properties there (no fix makes a right value wrong).
#include "check/check.hpp"
#include "check/fixes.hpp"
#include "fuzz/fix_slips.hpp"
#include "fuzz/property.hpp"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string_view> lines_of(std::string_view bytes) {
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        const std::size_t feed = bytes.find('\n');
        const std::size_t length = feed == std::string_view::npos ? bytes.size() : feed + 1;
        lines.push_back(bytes.substr(0, length));
        bytes.remove_prefix(length);
    }
    return lines;
}

// Lines as many, and those not mended byte for byte as they were.
void keeps_other_lines(std::string_view before, const check::FixedFile& fixed) {
    const std::vector<std::string_view> old_lines = lines_of(before);
    const std::vector<std::string_view> new_lines = lines_of(fixed.bytes);
    fuzz::check(old_lines.size() == new_lines.size());
    for (std::size_t k = 0; k < old_lines.size(); ++k) {
        fuzz::check(fixed.lines.contains(k + 1) || old_lines[k] == new_lines[k]);
    }
}

bool same_reading(const std::optional<float>& a, const std::optional<float>& b) {
    return a.has_value() == b.has_value() &&
           (!a || std::bit_cast<std::uint32_t>(*a) == std::bit_cast<std::uint32_t>(*b));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const check::Folder folder = check::writable_folder("/fuzz", '/', recio::StatusWidth::whole);

    const check::FixedFile safe = check::fix_file(bytes, folder, {}, false);
    keeps_other_lines(bytes, safe);
    fuzz::check(check::fix_file(safe.bytes, folder, {}, false).bytes == safe.bytes);
    fuzz::check((safe.applied == 0) == (safe.bytes == bytes));

    // tervox reads the values of the lines not mended as before.
    const check::FileCheck before = check::check_file(bytes, folder);
    const check::FileCheck after = check::check_file(safe.bytes, folder);
    for (std::size_t k = 0; k < before.values.size() && k < after.values.size(); ++k) {
        const check::ValueRead& old_value = before.values[k];
        const check::ValueRead& new_value = after.values[k];
        if (old_value.line != 0 && old_value.line == new_value.line &&
            !safe.lines.contains(old_value.line)) {
            fuzz::check(same_reading(old_value.value, new_value.value));
        }
    }
    // Nothing is left that a safe fix would mend.
    for (const check::Problem& problem : after.problems) {
        fuzz::check(!problem.fix || problem.fix->applicability != check::Applicability::safe);
    }

    const check::FixedFile guessed = check::fix_file(bytes, folder, {}, true);
    keeps_other_lines(bytes, guessed);

    const bool all_read =
        std::all_of(before.values.begin(), before.values.end(),
                    [](const check::ValueRead& v) { return v.value.has_value(); });
    if (guessed.applied == 0 && all_read && !before.values.empty()) {
        const std::string meant(bytes);
        for (const check::ValueRead& value : before.values) {
            for (const fix_slips::Slip slip : fix_slips::SLIPS) {
                if (const std::optional<std::string> record =
                        fix_slips::slipped(value.record, slip)) {
                    const std::string mistaken = fix_slips::with_line(meant, value.line, *record);
                    fuzz::check(fix_slips::broken_property(mistaken, meant, folder).empty());
                }
            }
        }
    }
    return 0;
}
