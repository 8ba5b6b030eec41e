// SPDX-License-Identifier: MIT
#include "recio/diagnostics.hpp"

#include "recio/platform.hpp"
#include "recio/units.hpp"

#include <atomic>
#include <cstdlib>

namespace recio {
namespace {

constexpr double DIVISION_CHECK_X = 4195835.0;
constexpr double DIVISION_CHECK_Y = 3145727.0;

constexpr std::string_view SYSTEM_TEXT_FALLBACK = "FormatMessage failed for sysmem message number ";

// Who ends the run: the run itself (its stop or a failure) or a console
// event, whichever takes the ending first; the other never ends it.
enum class Ending : std::uint8_t { none, run, event };
std::atomic<Ending> ending{Ending::none};
static_assert(std::atomic<Ending>::is_always_lock_free); // read in a signal handler

// Takes the run's one ending for `who`: true when it is, or already was,
// `who`'s; false when the other has it.
bool take_ending(Ending who) {
    Ending expected = Ending::none;
    return ending.compare_exchange_strong(expected, who) || expected == who;
}

// The run's own ending. When a console event has taken it, the run waits
// here for the end the event makes, touching nothing.
void end_by_run() {
    if (!take_ending(Ending::run)) {
        platform::wait_for_end();
    }
}

// Appends to a fixed line buffer, cutting off what does not fit.
struct LineWriter {
    char* out;
    std::size_t size = 0;

    void put(char c) {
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
        std::uint64_t magnitude =
            value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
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

struct ConsoleEventRow {
    platform::ConsoleEventKind kind;
    std::string_view name;
};

constexpr std::array<ConsoleEventRow, 4> CONSOLE_EVENTS{{
    {platform::ConsoleEventKind::interrupt, "control-C"},
    {platform::ConsoleEventKind::break_key, "control-BREAK"},
    {platform::ConsoleEventKind::console_closed, "menu-CLOSE"},
    {platform::ConsoleEventKind::other, "unknown"},
}};

// Exit statuses of the closed-console and break events, fixed on every platform.
constexpr std::uint32_t BREAK_EXIT_STATUS = 1;
constexpr std::uint32_t CLOSE_EXIT_STATUS = 2;

std::uint32_t console_event_status(platform::ConsoleEvent event) {
    switch (event.kind) {
    case platform::ConsoleEventKind::interrupt:
        return platform::INTERRUPTED_EXIT_STATUS;
    case platform::ConsoleEventKind::break_key:
        return BREAK_EXIT_STATUS;
    case platform::ConsoleEventKind::console_closed:
        return CLOSE_EXIT_STATUS;
    case platform::ConsoleEventKind::other:
        break;
    }
    return event.platform_number;
}

// Runs in a signal handler or on a platform thread: formats on the stack,
// writes once, closes only the units no read or write is using, exits.
void on_console_event(platform::ConsoleEvent event) {
    if (!take_ending(Ending::event)) {
        return; // the run is already ending on its own
    }
    std::string_view name = CONSOLE_EVENTS.back().name;
    for (const ConsoleEventRow& row : CONSOLE_EVENTS) {
        if (row.kind == event.kind) {
            name = row.name;
        }
    }
    issue_diagnostic(Error::console_event, {name});
    close_idle_units();
    platform::exit_process(console_event_status(event));
}

} // namespace

std::size_t format_system_line(char* out, std::int32_t error) {
    LineWriter writer{out};
    writer.put(TAG);
    writer.put(": ");
    char text[DIAGNOSTIC_LINE_CAPACITY];
    const std::size_t size = platform::error_text(error, text, sizeof text);
    if (size != 0) {
        writer.put({text, size});
    } else {
        writer.put(SYSTEM_TEXT_FALLBACK);
        writer.put_number(error);
    }
    writer.end_line();
    return writer.size;
}

void write_system_line(std::int32_t error) {
    char line[DIAGNOSTIC_LINE_CAPACITY];
    const std::size_t size = format_system_line(line, error);
    platform::write_standard_error(line, size);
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
        if (!placeholder || argument == arguments.end()) {
            writer.put(text[i]);
            continue;
        }
        if (argument->is_text) {
            writer.put(argument->text);
        } else {
            writer.put_number(argument->number);
        }
        ++argument;
        ++i;
    }
    writer.end_line();
    return writer.size;
}

void issue_diagnostic(Error number, std::initializer_list<DiagnosticArgument> arguments) {
    const CatalogRow& row = catalog_row(number);
    const bool severe = row.severity == Severity::severe;
    if (severe) {
        end_by_run();
    }
    char line[DIAGNOSTIC_LINE_CAPACITY];
    const std::size_t size = format_diagnostic(line, number, arguments);
    platform::write_standard_error(line, size);
    if (severe) {
        close_all_units();
        platform::exit_process(exit_code(row));
    }
}

void io_failure(Unit& unit, Error number) {
    end_by_run();
    if (unit.last_system_error != 0) {
        write_system_line(unit.last_system_error);
        unit.last_system_error = 0;
    }
    issue_diagnostic(number, {unit.number, unit.name()});
    std::abort(); // unreachable: every failure on a unit is severe
}

bool division_check_passes(double x, double y) {
    volatile double dividend = x; // read at run time, so nothing is folded
    volatile double divisor = y;
    double t = dividend / divisor;
    t = t * divisor;
    t = 0.0 - t;
    t = t + dividend;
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
    bool non_zero = false;
    for (const char* c = value; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') {
            return false;
        }
        non_zero = non_zero || *c != '0';
    }
    return non_zero;
}

void start_run() {
    platform::report_refused_writes();
    platform::prepare_floating_point();
    platform::watch_console_events(on_console_event);
    if (!division_check_passes(DIVISION_CHECK_X, DIVISION_CHECK_Y) &&
        !waiver_is_true(platform::environment_variable(DIVIDE_CHECK_WAIVER))) {
        issue_diagnostic(Error::division_flaw);
    }
}

void stop_run() {
    end_by_run();
    close_all_units();
    platform::exit_process(0);
}

} // namespace recio
