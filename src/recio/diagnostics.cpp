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
    char text[DIAGNOSTIC_LINE_CAPACITY];
    const std::size_t size = platform::error_text(error, text, sizeof text);
    return compose_system_line(out, {text, size}, error);
}

void write_system_line(std::int32_t error) {
    char line[DIAGNOSTIC_LINE_CAPACITY];
    const std::size_t size = format_system_line(line, error);
    platform::write_standard_error(line, size);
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
