// SPDX-License-Identifier: MIT
#include "check/lsp_text.hpp"

#include "check/value_text.hpp"

#include <algorithm>
#include <map>

namespace check::lsp {
namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;
constexpr char32_t HALF_WIDTH_FIRST = 0xFF61; // ｡, Shift_JIS 0xA1
constexpr char32_t HALF_WIDTH_LAST = 0xFF9F;  // ﾟ, Shift_JIS 0xDF
constexpr unsigned char HALF_WIDTH_BYTE = 0xA1;
// A character that Shift_JIS has but the checker does not know by its
// code (a kanji, kana): written as a white square, two bytes wide as the
// character is, and no form the field reader or the findings look at.
constexpr std::string_view OTHER_PAIR = "\x81\xa0";

bool is_lead(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}
bool is_trail(unsigned char byte) {
    return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}

// The full-width forms the checker knows, by code point: their Shift_JIS
// pairs, taken from the checker's own reading of them.
const std::map<char32_t, std::string>& full_width_pairs() {
    static const std::map<char32_t, std::string> pairs = [] {
        std::map<char32_t, std::string> found;
        for (unsigned lead = 0x81; lead <= 0x82; ++lead) {
            for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
                const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
                const std::optional<FullWidthChar> form = full_width_at(pair);
                if (form && form->shift_jis) {
                    found.emplace(decode_utf8(form->utf8).front(), pair);
                }
            }
        }
        return found;
    }();
    return pairs;
}

// A character of a Shift_JIS line: its code point where the checker knows
// it (ASCII, half-width katakana, the full-width forms), 0 for another
// character of two bytes, U+FFFD for a byte that begins none.
struct ShiftJisChar {
    char32_t code = 0;
    std::size_t bytes = 1;
};

ShiftJisChar shift_jis_at(std::string_view bytes, std::size_t at) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (byte < 0x80) {
        return {byte, 1};
    }
    if (byte >= HALF_WIDTH_BYTE && byte <= 0xDF) {
        return {HALF_WIDTH_FIRST + (byte - HALF_WIDTH_BYTE), 1};
    }
    if (is_lead(byte) && at + 1 < bytes.size() &&
        is_trail(static_cast<unsigned char>(bytes[at + 1]))) {
        const std::optional<FullWidthChar> form = full_width_at(bytes.substr(at, 2));
        return {form && form->shift_jis ? decode_utf8(form->utf8).front() : char32_t{0}, 2};
    }
    return {REPLACEMENT, 1};
}

// The editor's characters as the Shift_JIS line `bytes` holds them, or
// false: each known character the same, each other pair a character
// beyond ASCII and the half-width katakana (the checker cannot tell which).
bool shift_jis_matches(std::string_view bytes, const std::vector<char32_t>& characters,
                       std::vector<std::size_t>& starts) {
    starts.clear();
    std::size_t at = 0;
    for (const char32_t character : characters) {
        if (at >= bytes.size()) {
            return false;
        }
        const ShiftJisChar held = shift_jis_at(bytes, at);
        const bool same = held.code != 0 ? held.code == character
                                         : character >= 0x80 && (character < HALF_WIDTH_FIRST ||
                                                                 character > HALF_WIDTH_LAST);
        if (!same) {
            return false;
        }
        starts.push_back(at);
        at += held.bytes;
    }
    return at == bytes.size();
}

std::string shift_jis_line(const std::vector<char32_t>& characters,
                           std::vector<std::size_t>& starts) {
    std::string out;
    starts.clear();
    for (const char32_t character : characters) {
        starts.push_back(out.size());
        if (character < 0x80) {
            out += static_cast<char>(character);
        } else if (character >= HALF_WIDTH_FIRST && character <= HALF_WIDTH_LAST) {
            out += static_cast<char>(HALF_WIDTH_BYTE + (character - HALF_WIDTH_FIRST));
        } else if (const auto pair = full_width_pairs().find(character);
                   pair != full_width_pairs().end()) {
            out += pair->second;
        } else {
            out += OTHER_PAIR;
        }
    }
    return out;
}

// The line as the editor holds it, tied to the file's line where the two
// agree: the same UTF-8, the same characters with each invalid byte shown
// as U+FFFD or each byte as its Latin-1 character (an editor that fell back
// to Latin-1), or the same Shift_JIS characters.
Line tied(std::string_view text, std::optional<std::string_view> disk, Encoding encoding) {
    Line line;
    if (std::all_of(text.begin(), text.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        // ASCII is the same bytes in either encoding.
        line.bytes = std::string(text);
        line.ascii = true;
        return line;
    }
    line.characters = decode_utf8(text, &line.starts);
    if (disk) {
        if (*disk == text) {
            line.bytes = std::string(*disk);
            return line;
        }
        std::vector<std::size_t> starts;
        if (decode_utf8(*disk, &starts) == line.characters) {
            line.bytes = std::string(*disk);
            line.starts = std::move(starts);
            return line;
        }
        if (disk->size() == line.characters.size() &&
            std::equal(disk->begin(), disk->end(), line.characters.begin(),
                       [](char byte, char32_t code) {
                           return static_cast<unsigned char>(byte) == code;
                       })) {
            line.bytes = std::string(*disk);
            for (std::size_t k = 0; k < disk->size(); ++k) {
                line.starts[k] = k;
            }
            return line;
        }
        if (encoding == Encoding::shift_jis && shift_jis_matches(*disk, line.characters, starts)) {
            line.bytes = std::string(*disk);
            line.starts = std::move(starts);
            return line;
        }
    }
    if (encoding == Encoding::shift_jis) {
        line.bytes = shift_jis_line(line.characters, line.starts);
    } else if (encoding == Encoding::latin1) {
        line.bytes.clear();
        for (std::size_t k = 0; k < line.characters.size(); ++k) {
            line.bytes += static_cast<char>(line.characters[k]);
            line.starts[k] = k;
        }
    } else {
        line.bytes = std::string(text);
    }
    return line;
}

std::size_t units_of(char32_t code, Units units) {
    switch (units) {
    case Units::utf8:
        return code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
    case Units::utf16:
        return code < 0x10000 ? 1 : 2;
    case Units::utf32:
        return 1;
    }
    return 1;
}

std::size_t units_before(const Line& line, std::size_t characters, Units units) {
    if (line.ascii) {
        return std::min(characters, line.bytes.size());
    }
    std::size_t count = 0;
    for (std::size_t k = 0; k < characters && k < line.characters.size(); ++k) {
        count += units_of(line.characters[k], units);
    }
    return count;
}

} // namespace

std::size_t Line::holding(std::size_t offset) const {
    if (ascii) {
        return std::min(offset, bytes.size());
    }
    const auto after = std::upper_bound(starts.begin(), starts.end(), offset);
    return after == starts.begin() ? 0 : static_cast<std::size_t>(after - starts.begin()) - 1;
}

Encoding encoding_of(std::string_view bytes) {
    std::vector<std::size_t> starts;
    const std::vector<char32_t> codes = decode_utf8(bytes, &starts);
    for (std::size_t k = 0; k < codes.size(); ++k) {
        if (codes[k] == REPLACEMENT && bytes.substr(starts[k], 3) != "\xef\xbf\xbd") {
            return Encoding::shift_jis;
        }
    }
    return Encoding::utf8;
}

std::vector<char32_t> decode_utf8(std::string_view text, std::vector<std::size_t>* starts) {
    std::vector<char32_t> codes;
    if (starts != nullptr) {
        starts->clear();
    }
    std::size_t at = 0;
    while (at < text.size()) {
        const auto byte = static_cast<unsigned char>(text[at]);
        std::size_t length = byte < 0x80                   ? 1
                             : byte >= 0xC2 && byte < 0xE0 ? 2
                             : byte >= 0xE0 && byte < 0xF0 ? 3
                             : byte >= 0xF0 && byte < 0xF5 ? 4
                                                           : 0;
        char32_t code = length == 1   ? byte
                        : length == 2 ? byte & 0x1FU
                        : length == 3 ? byte & 0x0FU
                                      : byte & 0x07U;
        bool valid = length != 0 && at + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[at + k]);
            valid = (next & 0xC0U) == 0x80;
            code = (code << 6U) | (next & 0x3FU);
        }
        // Overlong forms, surrogates and codes past U+10FFFF are no UTF-8.
        valid = valid && !(length == 3 && code < 0x800) && !(length == 4 && code < 0x10000) &&
                !(code >= 0xD800 && code < 0xE000) && code <= 0x10FFFF;
        if (starts != nullptr) {
            starts->push_back(at);
        }
        if (!valid) {
            codes.push_back(REPLACEMENT);
            ++at;
            continue;
        }
        codes.push_back(code);
        at += length;
    }
    return codes;
}

void append_utf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0U | (code >> 6U));
        out += static_cast<char>(0x80U | (code & 0x3FU));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0U | (code >> 12U));
        out += static_cast<char>(0x80U | ((code >> 6U) & 0x3FU));
        out += static_cast<char>(0x80U | (code & 0x3FU));
    } else {
        out += static_cast<char>(0xF0U | (code >> 18U));
        out += static_cast<char>(0x80U | ((code >> 12U) & 0x3FU));
        out += static_cast<char>(0x80U | ((code >> 6U) & 0x3FU));
        out += static_cast<char>(0x80U | (code & 0x3FU));
    }
}

Document document(std::string_view text, std::optional<std::string_view> disk) {
    Document out;
    out.encoding = disk ? encoding_of(*disk) : Encoding::utf8;
    // A file that is not UTF-8, shown with no character beyond Latin-1 and
    // some beyond ASCII: the editor reads each byte as a character, and
    // writes each character back as its byte.
    if (out.encoding == Encoding::shift_jis) {
        const std::vector<char32_t> shown = decode_utf8(text);
        if (std::all_of(shown.begin(), shown.end(), [](char32_t c) { return c < 0x100; }) &&
            std::any_of(shown.begin(), shown.end(), [](char32_t c) { return c >= 0x80; })) {
            out.encoding = Encoding::latin1;
        }
    }
    std::size_t at = 0;
    std::size_t disk_at = 0;
    while (true) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::optional<std::string_view> disk_line;
        if (disk && disk_at <= disk->size()) {
            const std::size_t disk_end = std::min(disk->find('\n', disk_at), disk->size());
            disk_line = disk->substr(disk_at, disk_end - disk_at);
            disk_at = disk_end + 1;
        }
        out.lines.push_back(tied(text.substr(at, end - at), disk_line, out.encoding));
        if (out.lines.size() > 1) {
            out.bytes += '\n';
        }
        out.bytes += out.lines.back().bytes;
        if (end == text.size()) {
            break;
        }
        at = end + 1;
    }
    return out;
}

Position position_of(const Document& document, std::size_t line, std::size_t offset, Units units) {
    if (line >= document.lines.size()) {
        line = document.lines.size() - 1;
        offset = document.lines[line].bytes.size();
    }
    const Line& held = document.lines[line];
    const std::size_t character = offset >= held.bytes.size() ? held.size() : held.holding(offset);
    return {line, units_before(held, character, units)};
}

Position position_after(const Document& document, std::size_t line, std::size_t offset,
                        Units units) {
    if (line >= document.lines.size()) {
        return position_of(document, line, offset, units);
    }
    const Line& held = document.lines[line];
    const std::size_t character =
        offset >= held.bytes.size() ? held.size() : held.holding(offset) + 1;
    return {line, units_before(held, character, units)};
}

std::size_t offset_of(const Document& document, Position position, Units units) {
    if (position.line >= document.lines.size()) {
        return 0;
    }
    const Line& held = document.lines[position.line];
    if (held.ascii) {
        return std::min(position.character, held.bytes.size());
    }
    std::size_t count = 0;
    for (std::size_t k = 0; k < held.characters.size(); ++k) {
        if (count >= position.character) {
            return held.starts[k];
        }
        count += units_of(held.characters[k], units);
    }
    return held.bytes.size();
}

} // namespace check::lsp
