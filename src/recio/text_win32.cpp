// SPDX-License-Identifier: MIT
// The checker's text on Windows: the user's interface language, and UTF-8
// text written to a console as wide characters (WriteConsoleW), or in the
// console's code page when the stream is redirected. Apart from
// platform_win32.cpp, as text_posix.cpp is apart from platform_posix.cpp.
#include "recio/platform.hpp"

#include <string>
#include <windows.h>

namespace recio::platform {
namespace {

HANDLE handle_of(TextStream stream) {
    return ::GetStdHandle(stream == TextStream::output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

bool is_console(HANDLE handle) {
    DWORD mode = 0;
    return ::GetConsoleMode(handle, &mode) != 0;
}

// The length of the UTF-8 character at the start of `text`, or 0 when its
// bytes are not one.
std::size_t utf8_length(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead < 0x80                   ? 1
                               : lead >= 0xF0 && lead < 0xF5 ? 4
                               : lead >= 0xE0                ? 3
                               : lead >= 0xC2 && lead < 0xE0 ? 2
                                                             : 0;
    if (length == 0 || length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[k]) & 0xC0U) != 0x80U) {
            return 0;
        }
    }
    return length;
}

std::wstring widened(UINT code_page, std::string_view bytes) {
    if (bytes.empty()) {
        return {};
    }
    const int size = static_cast<int>(bytes.size());
    const int count = ::MultiByteToWideChar(code_page, 0, bytes.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(count), L'\0');
    ::MultiByteToWideChar(code_page, 0, bytes.data(), size, wide.data(), count);
    return wide;
}

// The text as wide characters: its UTF-8 characters, and its other bytes
// (a file's name in the ANSI code page, as the program's arguments give
// it) read in the ANSI code page.
std::wstring wide_text(std::string_view text) {
    std::wstring wide;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = at;
        while (end < text.size() && utf8_length(text.substr(end)) != 0) {
            end += utf8_length(text.substr(end));
        }
        wide += widened(CP_UTF8, text.substr(at, end - at));
        at = end;
        while (end < text.size() && utf8_length(text.substr(end)) == 0) {
            const bool pair =
                ::IsDBCSLeadByte(static_cast<BYTE>(text[end])) != 0 && end + 1 < text.size();
            end += pair ? 2 : 1;
        }
        wide += widened(CP_ACP, text.substr(at, end - at));
        at = end;
    }
    return wide;
}

UINT code_page_of(TextStream /*stream*/) {
    const UINT console = ::GetConsoleOutputCP();
    return console != 0 ? console : ::GetACP();
}

// The wide text in a code page; false when a character has no place in it.
bool narrowed(UINT code_page, const std::wstring& wide, std::string& out) {
    if (wide.empty()) {
        out.clear();
        return true;
    }
    BOOL defaulted = FALSE;
    const bool utf8 = code_page == CP_UTF8;
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    const int size = static_cast<int>(wide.size());
    const int count = ::WideCharToMultiByte(code_page, flags, wide.data(), size, nullptr, 0,
                                            nullptr, utf8 ? nullptr : &defaulted);
    out.assign(static_cast<std::size_t>(count), '\0');
    ::WideCharToMultiByte(code_page, flags, wide.data(), size, out.data(), count, nullptr,
                          utf8 ? nullptr : &defaulted);
    return defaulted == FALSE;
}

} // namespace

const char* user_interface_language() {
    // The interface language as a locale's name is spelt on POSIX, "ja_JP":
    // its ISO 639 language and ISO 3166 country; "" when Windows names
    // neither.
    static char name[24];
    const LCID locale = MAKELCID(::GetUserDefaultUILanguage(), SORT_DEFAULT);
    const int language = ::GetLocaleInfoA(locale, LOCALE_SISO639LANGNAME, name, 9);
    if (language <= 1) {
        name[0] = '\0';
        return name;
    }
    const auto country = static_cast<std::size_t>(language); // after the language's NUL
    name[country - 1] = '_';
    if (::GetLocaleInfoA(locale, LOCALE_SISO3166CTRYNAME, name + country, 9) <= 1) {
        name[country - 1] = '\0';
    }
    return name;
}

bool text_fits(TextStream stream, std::string_view text) {
    if (is_console(handle_of(stream))) {
        return true;
    }
    std::string out;
    return narrowed(code_page_of(stream), wide_text(text), out);
}

std::int32_t write_text(TextStream stream, std::string_view text) {
    const HANDLE handle = handle_of(stream);
    // Lines end in CR LF, as a Windows program's text does.
    std::string lines;
    for (const char c : text) {
        if (c == '\n') {
            lines += '\r';
        }
        lines += c;
    }
    const std::wstring wide = wide_text(lines);
    if (is_console(handle)) {
        DWORD written = 0;
        return ::WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written,
                               nullptr) != 0
                   ? 0
                   : static_cast<std::int32_t>(::GetLastError());
    }
    std::string bytes;
    narrowed(code_page_of(stream), wide, bytes);
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        if (::WriteFile(handle, bytes.data() + done, static_cast<DWORD>(bytes.size() - done),
                        &written, nullptr) == 0) {
            return static_cast<std::int32_t>(::GetLastError());
        }
        done += written;
    }
    return 0;
}

} // namespace recio::platform
