// SPDX-License-Identifier: MIT
// The texts of diagnostics, and the checks of the run's start that need no
// platform: pure functions, shared by tervox and its checker.
#include "recio/diagnostics.hpp"

namespace recio {
namespace {

// Builds the lines for standard error in a buffer the caller owns, and holds the two tests that
// start_run combines: a failed division check ends the run unless the waiver is true. Both line
// builders write through LineWriter, which bounds the text, and must finish with end_line before
// they return the size.
constexpr std::string_view SYSTEM_TEXT_FALLBACK = "FormatMessage failed for sysmem message number ";

// Appends to a fixed line buffer, cutting off what does not fit.
struct LineWriter {
    char* out;
    std::size_t size = 0;

    void put(char c) {
        // One byte stays reserved, so end_line can store its line feed unchecked: text stops at
        // 511 bytes and the line at 512.
        if (size < DIAGNOSTIC_LINE_CAPACITY - 1) {
            out[size++] = c;
        }
    }

    void put(std::string_view text) {
        for (const char c : text) {
            put(c);
        }
    }

    void put_number(std::int64_t value) {
        char digits[24];
        std::size_t count = 0;
        // Negating after the cast to unsigned keeps the lowest int64 value defined, as its
        // magnitude does not fit the signed type.
        std::uint64_t magnitude =
            value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
        // The body runs at least once, so 0 gives one digit; 29 is stored as 9, 2 and written out
        // backwards below.
        do {
            digits[count++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (value < 0) {
            put('-');
        }
        while (count > 0) {
            put(digits[--count]);
        }
    }

    void end_line() { out[size++] = '\n'; }
};

std::string_view severity_word(Severity severity) {
    return severity == Severity::severe ? "severe" : "error";
}

} // namespace

std::size_t compose_system_line(char* out, std::string_view platform_text, std::int32_t error) {
    LineWriter writer{out};
    writer.put(TAG);
    writer.put(": ");
    if (!platform_text.empty()) {
        writer.put(platform_text);
    } else {
        writer.put(SYSTEM_TEXT_FALLBACK);
        writer.put_number(error);
    }
    writer.end_line();
    return writer.size;
}

std::size_t format_diagnostic(char* out, Error number,
                              std::initializer_list<DiagnosticArgument> arguments) {
    const CatalogRow& row = catalog_row(number);
    LineWriter writer{out};
    writer.put(TAG);
    writer.put(": ");
    writer.put(severity_word(row.severity));
    writer.put(" (");
    writer.put_number(static_cast<std::int32_t>(row.number));
    writer.put("): ");

    const DiagnosticArgument* argument = arguments.begin();
    const std::string_view text = row.text;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool placeholder =
            text[i] == '%' && i + 1 < text.size() && (text[i + 1] == 'd' || text[i + 1] == 's');
        // Once the arguments run out, a placeholder is copied as it stands; a percent sign before
        // any other letter is plain text.
        if (!placeholder || argument == arguments.end()) {
            writer.put(text[i]);
            continue;
        }
        // The argument's own type picks the form, not the letter d or s.
        if (argument->is_text) {
            writer.put(argument->text);
        } else {
            writer.put_number(argument->number);
        }
        ++argument;
        // Steps over the percent sign; the loop's increment then passes the letter.
        ++i;
    }
    writer.end_line();
    return writer.size;
}

bool division_check_passes(double x, double y) {
    volatile double dividend = x; // read at run time, so nothing is folded
    volatile double divisor = y;
    double t = dividend / divisor;
    t = t * divisor;
    t = 0.0 - t;
    t = t + dividend;
    // A NaN compares unequal to zero, so a zero divisor fails the check.
    return t == 0.0;
}

bool waiver_is_true(const char* value) {
    if (value == nullptr || *value == '\0') {
        return false;
    }
    switch (*value) {
    case 't':
    case 'T':
    case 'y':
    case 'Y':
        return true;
    default:
        break;
    }
    // Any other first character leads here: "010" is true, "00" is false, and "1x" is false
    // because one non-digit rejects the whole value.
    bool non_zero = false;
    for (const char* c = value; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') {
            return false;
        }
        non_zero = non_zero || *c != '0';
    }
    return non_zero;
}

} // namespace recio
