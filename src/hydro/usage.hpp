// SPDX-License-Identifier: MIT
// The two questions tervox answers instead of running: `tervox --help` and
// `tervox --version`. Any other argument, or more than one, is ignored and
// the run goes on as if there were none.
#pragma once

#include <optional>

namespace hydro {

// When the only argument is exactly "--help" or "--version", writes the
// usage or the version on standard output and returns the exit status: 0,
// or 1 when standard output cannot be written (the system's text of the
// error goes to standard error). Touches no file. Otherwise nullopt.
std::optional<int> answer_help_or_version(int argc, const char* const* argv);

} // namespace hydro
