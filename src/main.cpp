// tervox: hydrostatic particulars of a hull, from "tervox.dat" to "tervox.out"
// in the current directory. Arguments are ignored.
#include "hydro/run.hpp"
#include "recio/diagnostics.hpp"

int main() {
    recio::start_run();
    hydro::run();
}
