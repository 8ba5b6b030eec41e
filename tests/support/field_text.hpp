// SPDX-License-Identifier: MIT
// The field writer's real fields as strings, for comparing in tests: the
// w columns that format_real_field writes.
#pragma once

#include "recio/field_writer.hpp"

#include <cstddef>
#include <string>

namespace testing_support {

inline std::string format_real_field_text(float value, int w, int d) {
    std::string text(static_cast<std::size_t>(w), '\0');
    recio::format_real_field(value, w, d, text.data());
    return text;
}

} // namespace testing_support
