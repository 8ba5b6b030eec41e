// SPDX-License-Identifier: MIT
// The field writer's texts as strings, for comparing in tests.
#pragma once

#include "recio/field_writer.hpp"

#include <cstdint>
#include <string>

namespace testing_support {

inline std::string real_field_text(float value, int w, int d) {
    std::string text(static_cast<std::size_t>(w), '\0');
    recio::format_real_field(value, w, d, text.data());
    return text;
}

inline std::string integer_field_text(std::int32_t value, int w) {
    std::string text(static_cast<std::size_t>(w), '\0');
    recio::format_integer_field(value, w, text.data());
    return text;
}

} // namespace testing_support
