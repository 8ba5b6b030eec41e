// SPDX-License-Identifier: MIT
// convert_real_text on any bytes with any implied digits. Beyond not
// crashing: a blank inserted anywhere into a text without special words
// changes nothing; only the special words give infinities or NaNs; a text
// without a minus sign gives no negative value.
#include "fuzz/property.hpp"
#include "recio/field_reader.hpp"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace {

std::uint64_t outcome(const std::optional<float>& value) {
    return value ? std::bit_cast<std::uint32_t>(*value) : std::uint64_t{1} << 40;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const int d = data[0] % 16;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::optional<float> value = recio::convert_real_text(text, d).value;

    const bool special_letters = text.find_first_of("IiNn") != std::string::npos;
    if (value && !special_letters) {
        fuzz::check(std::isfinite(*value));
    }
    if (value && text.find('-') == std::string::npos) {
        fuzz::check(!std::signbit(*value) || std::isnan(*value));
    }
    if (!special_letters && text.size() < 64) {
        for (std::size_t at = 0; at <= text.size(); ++at) {
            std::string spaced = text;
            spaced.insert(spaced.begin() + static_cast<std::ptrdiff_t>(at), ' ');
            fuzz::check(outcome(recio::convert_real_text(spaced, d).value) == outcome(value));
        }
    }
    return 0;
}
