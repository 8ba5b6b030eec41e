// SPDX-License-Identifier: MIT
// The checker's text on a POSIX terminal: the locale's language and
// character set, read from the locale's variables, and UTF-8 text written in
// that character set through the C library's conversion (iconv). Apart from
// platform_posix.cpp so that tervox, which writes no text of its own to a
// terminal, does not carry the conversion.
#include "recio/platform.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <string>
#include <string_view>
#include <unistd.h>

namespace recio::platform {
namespace {

// The setting that names the character set: LC_ALL, LC_CTYPE, LANG.
std::string ctype_setting() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return "C";
}

// The character set of a locale setting: the installed locale's own, or,
// when it is not installed, the one its name gives ("ja_JP.eucJP" ->
// "eucJP"); ASCII for C and POSIX; UTF-8 for a name without one.
std::string character_set() {
    const std::string setting = ctype_setting();
    if (const locale_t locale = ::newlocale(LC_CTYPE_MASK, setting.c_str(), nullptr)) {
        std::string codeset = ::nl_langinfo_l(CODESET, locale);
        ::freelocale(locale);
        return codeset;
    }
    if (setting == "C" || setting == "POSIX") {
        return "ANSI_X3.4-1968";
    }
    const std::size_t dot = setting.find('.');
    if (dot == std::string::npos) {
        return "UTF-8";
    }
    return setting.substr(dot + 1, setting.find('@', dot) - dot - 1);
}

bool is_utf8(const std::string& codeset) {
    std::string plain;
    for (const char c : codeset) {
        if (c != '-' && c != '_') {
            plain += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        }
    }
    return plain == "UTF8";
}

// The conversion from UTF-8 to the locale's character set, opened once;
// none (the text passes as it is) for UTF-8.
struct Conversion {
    bool pass = true;   // UTF-8: nothing to convert
    bool known = false; // the C library converts to the character set
    iconv_t to_locale{};
};

const Conversion& conversion() {
    static const Conversion opened = [] {
        Conversion c;
        const std::string codeset = character_set();
        if (!is_utf8(codeset)) {
            c.pass = false;
            c.to_locale = ::iconv_open(codeset.c_str(), "UTF-8");
            // iconv_open's failure is the handle -1.
            c.known = reinterpret_cast<std::intptr_t>(c.to_locale) != -1;
        }
        return c;
    }();
    return opened;
}

constexpr std::string_view FULL_WIDTH_TILDE = "\xEF\xBD\x9E"; // U+FF5E
constexpr std::string_view WAVE_DASH = "\xE3\x80\x9C";        // U+301C

// The text converted; false when a character has no place in the character
// set (it is then passed as its bytes, as is any byte that is not UTF-8).
bool convert(std::string_view text, std::string& out) {
    const Conversion& c = conversion();
    if (c.pass) {
        out.assign(text);
        return true;
    }
    if (!c.known) {
        // A character set the C library cannot convert to: ASCII passes.
        out.assign(text);
        return std::none_of(text.begin(), text.end(),
                            [](char byte) { return static_cast<unsigned char>(byte) >= 0x80; });
    }
    bool whole = true;
    out.clear();
    char* in = const_cast<char*>(text.data());
    std::size_t in_left = text.size();
    char buffer[4096];
    ::iconv(c.to_locale, nullptr, nullptr, nullptr, nullptr);
    while (in_left > 0) {
        char* to = buffer;
        std::size_t room = sizeof buffer;
        const std::size_t done = ::iconv(c.to_locale, &in, &in_left, &to, &room);
        out.append(buffer, static_cast<std::size_t>(to - buffer));
        if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // The full-width tilde of "1～12" is, in Shift_JIS as the C
            // library has it, the wave dash at the same code (0x8160).
            if (std::string_view(in, in_left).starts_with(FULL_WIDTH_TILDE)) {
                char* dash = const_cast<char*>(WAVE_DASH.data());
                std::size_t dash_left = WAVE_DASH.size();
                to = buffer;
                room = sizeof buffer;
                if (::iconv(c.to_locale, &dash, &dash_left, &to, &room) !=
                    static_cast<std::size_t>(-1)) {
                    out.append(buffer, static_cast<std::size_t>(to - buffer));
                    in += FULL_WIDTH_TILDE.size();
                    in_left -= FULL_WIDTH_TILDE.size();
                    continue;
                }
            }
            // A byte that is not UTF-8, or a character the set lacks: the
            // byte passes as it is.
            whole = false;
            out += *in;
            ++in;
            --in_left;
        }
    }
    return whole;
}

} // namespace

const char* user_interface_language() {
    return nullptr;
}

bool text_fits(TextStream /*stream*/, std::string_view text) {
    std::string converted;
    return convert(text, converted);
}

std::int32_t write_text(TextStream stream, std::string_view text) {
    std::string converted;
    convert(text, converted);
    const int descriptor = stream == TextStream::output ? STDOUT_FILENO : STDERR_FILENO;
    std::size_t written = 0;
    while (written < converted.size()) {
        const ssize_t count =
            ::write(descriptor, converted.data() + written, converted.size() - written);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        written += static_cast<std::size_t>(count);
    }
    return 0;
}

} // namespace recio::platform
