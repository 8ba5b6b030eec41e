// SPDX-License-Identifier: MIT
// The program's main routine.
#pragma once

namespace hydro {

// Reads "tervox.dat" from the current directory, echoing the particulars and
// half-breadths into "tervox.out" as they arrive, computes the hydrostatics
// and writes them, then ends the process with status 0. Every failure ends
// the process earlier with its diagnostic; the report then holds the lines
// written so far (or, before the first line, its old content).
[[noreturn]] void run();

} // namespace hydro
