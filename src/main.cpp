// SPDX-License-Identifier: MIT
// tervox: hydrostatic particulars of a hull, from "tervox.dat" to "tervox.out"
// in the current directory. Arguments are ignored, but --help or --version
// alone.
#include "hydro/run.hpp"
#include "hydro/usage.hpp"
#include "recio/diagnostics.hpp"

int main(int argc, char** argv) {
    if (const auto status = hydro::answer_help_or_version(argc, argv)) {
        return *status;
    }
    recio::start_run();
    hydro::run();
}
