// SPDX-License-Identifier: MIT
#include "hydro/run.hpp"

#include "hydro/data_file.hpp"
#include "hydro/run_files.hpp"
#include "hydro/run_steps.hpp"
#include "recio/diagnostics.hpp"
#include "recio/record_input.hpp"
#include "recio/units.hpp"
#include "recio/walk.hpp"

namespace hydro {
namespace {

// The run's reads and writes on its two units; each ends the run on a failure.
struct UnitIo {
    static void read(const DataValue& /*what*/, float& target) {
        recio::read_layout(recio::DATA_UNIT, VALUE_LINE, {&target});
    }
    static void skip() { recio::skip_record(recio::DATA_UNIT); }
    static void write(recio::RecordLayout layout, std::initializer_list<recio::FieldValue> values) {
        recio::write_layout(recio::REPORT_UNIT, layout, values);
    }
};

} // namespace

void run() {
    // open_old itself ends the run on a failure: an open that returns has
    // opened its file.
    open_in_run_order([](const RunFile& file) {
        recio::open_old(file.unit, file.name);
        return std::optional<recio::Error>{};
    });
    UnitIo io;
    RunData data;
    run_steps(io, data);
    recio::stop_run();
}

} // namespace hydro
