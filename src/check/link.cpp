// SPDX-License-Identifier: MIT
#include "check/link.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

namespace check {
namespace {

// A stored block holds at most 65,535 bytes: its length is 16 bits.
constexpr std::size_t LARGEST_STORED = 0xFFFF;

// A character's index here is the six-bit value it stands for: A is 0, a is 26, 0 is 52, - is 62
// and _ is 63. The order must hold, since a decoder maps back by it.
constexpr std::string_view BASE64URL =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

void append_le16(std::string& out, std::size_t value) {
    out += static_cast<char>(value & 0xFFU);
    out += static_cast<char>((value >> 8U) & 0xFFU);
}

} // namespace

std::string deflate_stored(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + 5 * (bytes.size() / LARGEST_STORED + 1));
    std::size_t at = 0;
    // The body runs at least once, so empty input still gives one empty final block, which is a
    // complete stream. 70,000 bytes give a block of 65,535 and a last one of 4,465.
    do {
        const std::size_t size = std::min(LARGEST_STORED, bytes.size() - at);
        const bool last = at + size == bytes.size();
        // The block's header: BFINAL, then BTYPE 00 (stored), padded to the
        // byte; then LEN and its ones' complement NLEN, least byte first.
        out += static_cast<char>(last ? 1 : 0);
        append_le16(out, size);
        // The complement is as wide as size_t, so the mask cuts it to 16 bits: 4,465 is 0x1171 and
        // its NLEN 0xEE8E.
        append_le16(out, ~size & 0xFFFFU);
        out.append(bytes.substr(at, size));
        at += size;
    } while (at < bytes.size());
    return out;
}

std::string base64url(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t at = 0;
    for (; at + 3 <= bytes.size(); at += 3) {
        const std::uint32_t group =
            (std::uint32_t{static_cast<unsigned char>(bytes[at])} << 16U) |
            (std::uint32_t{static_cast<unsigned char>(bytes[at + 1])} << 8U) |
            std::uint32_t{static_cast<unsigned char>(bytes[at + 2])};
        for (const unsigned shift : {18U, 12U, 6U, 0U}) {
            out += BASE64URL[(group >> shift) & 0x3FU];
        }
    }
    const std::size_t left = bytes.size() - at;
    // One byte left gives two characters and two give three, the missing low bits being zero: a
    // lone 0xFF becomes "_w". The length alone tells a reader how many bytes the tail holds.
    if (left > 0) {
        std::uint32_t group = std::uint32_t{static_cast<unsigned char>(bytes[at])} << 16U;
        if (left == 2) {
            group |= std::uint32_t{static_cast<unsigned char>(bytes[at + 1])} << 8U;
        }
        out += BASE64URL[(group >> 18U) & 0x3FU];
        out += BASE64URL[(group >> 12U) & 0x3FU];
        if (left == 2) {
            out += BASE64URL[(group >> 6U) & 0x3FU];
        }
    }
    return out;
}

std::string page_link(std::string_view base, std::string_view bytes, Language language) {
    // A fragment already in the base is dropped; with no '#', find gives npos and substr keeps the
    // whole base.
    std::string link(base.substr(0, base.find('#')));
    link += '#';
    link += LINK_VERSION;
    link += ";lang=";
    link += language_code(language);
    link += ";data=";
    link += base64url(deflate_stored(bytes));
    return link;
}

} // namespace check
