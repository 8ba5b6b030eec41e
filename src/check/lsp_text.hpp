// SPDX-License-Identifier: MIT
// A data file as an editor holds it and as tervox reads it. The editor
// sends its text as UTF-8 and counts positions in its own units (UTF-16
// code units unless UTF-8 or UTF-32 is agreed); tervox counts columns in
// bytes of the file, which may be Shift_JIS. Each line of the editor's
// text is tied to the bytes tervox would read for it: the file's own bytes
// where the line is as the file has it, else the line written in the
// file's encoding. Pure: the file's bytes are handed in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace check::lsp {

enum class Units : std::uint8_t { utf8, utf16, utf32 };

// How the file's bytes stand for the editor's characters: UTF-8, Shift_JIS,
// or each byte as its Latin-1 character (as an editor shows a file it
// cannot read as UTF-8 when it falls back to Latin-1, and writes it back).
enum class Encoding : std::uint8_t { utf8, shift_jis, latin1 };

// The encoding of a file's bytes: UTF-8 where they are valid UTF-8, else
// Shift_JIS (the other encoding tervox's data files are written in).
Encoding encoding_of(std::string_view bytes);

// One line: its bytes for tervox (without the LF that ends it), and for
// each character of the editor's line, where its bytes begin.
// A line of ASCII alone (the most) keeps no list: its bytes are its
// characters.
struct Line {
    std::string bytes;
    bool ascii = false;
    std::vector<char32_t> characters; // the editor's characters (not for ASCII)
    std::vector<std::size_t> starts;  // the first byte of each, ascending

    std::size_t size() const { return ascii ? bytes.size() : characters.size(); }
    std::size_t start(std::size_t k) const { return ascii ? k : starts[k]; }
    char32_t character(std::size_t k) const {
        return ascii ? static_cast<unsigned char>(bytes[k]) : characters[k];
    }
    // The character that holds byte `offset` (an offset within the line).
    std::size_t holding(std::size_t offset) const;
};

struct Document {
    std::vector<Line> lines;
    Encoding encoding = Encoding::utf8;
    std::string bytes; // the lines joined by LF: what tervox reads
};

// The editor's `text` tied to the bytes of the file on disk (`disk`, none
// when the file is not there). Lines end at LF; a CR before it stays in its
// line, as it does in tervox's record.
Document document(std::string_view text, std::optional<std::string_view> disk);

struct Position {
    std::size_t line = 0;      // from 0
    std::size_t character = 0; // in the editor's units
};

// The position of the character holding byte `offset` (from 0) of line
// `line` (from 0); the line's end for an offset past it.
Position position_of(const Document& document, std::size_t line, std::size_t offset, Units units);

// The position just after the character holding byte `offset`.
Position position_after(const Document& document, std::size_t line, std::size_t offset,
                        Units units);

// The byte (from 0) where the character at an editor's position begins;
// the line's length for a position past its end.
std::size_t offset_of(const Document& document, Position position, Units units);

// The code points of UTF-8 text, each invalid byte as U+FFFD; `starts`
// receives where each begins.
std::vector<char32_t> decode_utf8(std::string_view text,
                                  std::vector<std::size_t>* starts = nullptr);

// A code point as UTF-8.
void append_utf8(std::string& out, char32_t code);

} // namespace check::lsp
