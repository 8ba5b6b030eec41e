// SPDX-License-Identifier: MIT
#include "hydro/usage.hpp"

#include "recio/diagnostics.hpp"
#include "recio/platform.hpp"

#include <string_view>

namespace hydro {
namespace {

// Answers a lone --help or --version before the run is set up: the argument picks one of two fixed
// texts, a single call writes it, and the returned status makes main exit, while nullopt lets the
// run start.
constexpr std::string_view USAGE =
    "Usage: tervox\n"
    "Computes the waterplane area, KB, BM and GM of a hull from the data file\n"
    "tervox.dat in the current directory, and rewrites the existing report\n"
    "tervox.out there (it is never created). Arguments are ignored, but for\n"
    "--help or --version alone, which print this text or the version and\n"
    "touch no file. The manual: man tervox.\n";

constexpr std::string_view VERSION = "tervox " TERVOX_VERSION "\n";

constexpr int WRITE_FAILED_STATUS = 1;

} // namespace

std::optional<int> answer_help_or_version(int argc, const char* const* argv) {
    // argc counts the program name too, so 2 means exactly one argument; this also keeps argv[1]
    // below in range.
    if (argc != 2) {
        return std::nullopt;
    }
    const std::string_view argument = argv[1];
    std::string_view text;
    if (argument == "--help") {
        text = USAGE;
    } else if (argument == "--version") {
        text = VERSION;
    } else {
        return std::nullopt;
    }
    const std::int32_t error = recio::platform::write_standard_output(text.data(), text.size());
    if (error != 0) {
        // The failure is reported on standard error, since standard output has just refused the
        // text.
        recio::write_system_line(error);
        return WRITE_FAILED_STATUS;
    }
    return 0;
}

} // namespace hydro
