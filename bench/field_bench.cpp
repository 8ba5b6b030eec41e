// SPDX-License-Identifier: MIT
// Costs of the field writer, the field reader and the record splitter.
#include "recio/field_reader.hpp"
#include "recio/field_writer.hpp"
#include "recio/record_input.hpp"
#include "recio/units.hpp"

#include <benchmark/benchmark.h>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Random bit patterns of finite floats: every exponent equally likely.
std::vector<float> random_finite_floats() {
    // The fixed seed gives the same values in every run, so timings from two runs compare like
    // with like.
    std::mt19937 random(12345);
    std::vector<float> values;
    // 65536 values, the count that the 0xFFFF mask in format_fields relies on.
    while (values.size() < (1u << 16)) {
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        // Infinities and NaNs fill one of the 256 exponent values, so about one draw in 256 is
        // thrown away and drawn again.
        if (std::isfinite(value)) {
            values.push_back(value);
        }
    }
    return values;
}

// Values of the size a report shows: within the fields, three decimals.
std::vector<float> report_sized_floats() {
    std::mt19937 random(6789);
    // The exponent is drawn evenly, not the value: each power of ten from 0.0001 to 10000 gets an
    // equal share, where an even draw of values would give almost nothing below 1000.
    std::uniform_real_distribution<float> magnitude(-4.0f, 4.0f);
    std::vector<float> values;
    for (int i = 0; i < (1 << 16); ++i) {
        values.push_back(std::pow(10.0f, magnitude(random)));
    }
    return values;
}

// The mask wraps the index from 65535 back to 0 without a division, so `values` must hold at least
// 65536 entries. `w` must not exceed the 32 bytes of `field`.
void format_fields(benchmark::State& state, const std::vector<float>& values, int w) {
    std::size_t i = 0;
    char field[32];
    for (auto _ : state) {
        recio::format_real_field(values[i++ & 0xFFFF], w, 3, field);
        // Without this the compiler could see that the field is never read and drop the work being
        // timed.
        benchmark::DoNotOptimize(field);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_FormatReal9_3_RandomBits(benchmark::State& state) {
    // The values are built before the timed loop starts, and the temporary vector lives until the
    // call returns.
    format_fields(state, random_finite_floats(), 9);
}
void BM_FormatReal14_3_RandomBits(benchmark::State& state) {
    format_fields(state, random_finite_floats(), 14);
}
void BM_FormatReal9_3_ReportSized(benchmark::State& state) {
    format_fields(state, report_sized_floats(), 9);
}
void BM_FormatReal14_3_ReportSized(benchmark::State& state) {
    format_fields(state, report_sized_floats(), 14);
}
BENCHMARK(BM_FormatReal9_3_RandomBits);
BENCHMARK(BM_FormatReal14_3_RandomBits);
BENCHMARK(BM_FormatReal9_3_ReportSized);
BENCHMARK(BM_FormatReal14_3_ReportSized);

void BM_FormatBoxHullValues(benchmark::State& state) {
    // The distinct numbers of the box hull's report. There are eight, so the index below can wrap
    // with a mask of 7.
    const float values[] = {4.0f, 4100.0f, 3.0f, 5.0f, 1000.0f, 2.0f, 2.0833333f, 1.0833333f};
    std::size_t i = 0;
    // Exactly the width asked for, with no room for a terminator.
    char field[9];
    for (auto _ : state) {
        recio::format_real_field(values[i++ & 7], 9, 3, field);
        benchmark::DoNotOptimize(field);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatBoxHullValues);

void BM_FormatInteger15(benchmark::State& state) {
    std::int32_t station = 2;
    char field[15];
    for (auto _ : state) {
        recio::format_integer_field(station, 15, field);
        benchmark::DoNotOptimize(field);
        // Runs through 2 to 20 and starts again, so eight one-digit and eleven two-digit numbers
        // take turns.
        station = station == 20 ? 2 : station + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatInteger15);

void convert_fields(benchmark::State& state, const std::vector<std::string>& fields) {
    std::size_t i = 0;
    for (auto _ : state) {
        // The lists here have 8 and 3 entries, so the index wraps by remainder and not by mask.
        // The list must not be empty, or the remainder would divide by zero.
        benchmark::DoNotOptimize(recio::convert_real_text(fields[i++ % fields.size()], 6).value);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ConvertTypicalFields(benchmark::State& state) {
    convert_fields(state, {"   12.500   ", "4100.       ", "1500000     ", "1.5E2       ",
                           "         5.0", "   0.1250   ", "", "  -3.25    "});
}
BENCHMARK(BM_ConvertTypicalFields);

void BM_Convert27DigitFields(benchmark::State& state) {
    // Each number has at least 27 significant digits, more than the 20 that a 64-bit integer can
    // hold.
    convert_fields(state, {"123456789012345678901234567", "0.12345678901234567890123456789",
                           "98765432109876543210987654.3E-20"});
}
BENCHMARK(BM_Convert27DigitFields);

// The record splitter reading a file from the page cache.
class DataFile {
public:
    explicit DataFile(const std::string& bytes) {
        char name[] = "/tmp/tervox-bench-XXXXXX";
        const int fd = ::mkstemp(name);
        // mkstemp writes the real name over the X's in place, so the name is copied only after the
        // call.
        path_ = name;
        if (fd < 0 ||
            ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
            std::perror("bench data file");
            std::exit(1);
        }
        ::close(fd);
    }
    // The benchmarks open the file by its path in every pass, so this object must outlive their
    // timed loops.
    ~DataFile() { ::unlink(path_.c_str()); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

void BM_SplitShortLines(benchmark::State& state) {
    const std::int64_t lines = state.range(0);
    std::string bytes;
    for (std::int64_t i = 0; i < lines; ++i) {
        // 24 bytes a line, so 100000 lines make a file of 2.4 million bytes.
        bytes += "     12.500  a comment\r\n";
    }
    const DataFile file(bytes);
    for (auto _ : state) {
        // Opening and closing are timed too, since each pass must start at the head of the file;
        // spread over 100000 records they weigh little.
        recio::open_old(recio::DATA_UNIT, file.path());
        recio::Unit& unit = recio::connected_unit(recio::DATA_UNIT);
        for (std::int64_t i = 0; i < lines; ++i) {
            recio::read_record(unit);
        }
        recio::close_all_units();
    }
    state.SetItemsProcessed(state.iterations() * lines);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_SplitShortLines)->Arg(100000);

// One line of n bytes: the time must grow linearly with n.
void BM_SplitOneLongLine(benchmark::State& state) {
    const std::string bytes = std::string(static_cast<std::size_t>(state.range(0)), 'x') + "\n";
    const DataFile file(bytes);
    for (auto _ : state) {
        recio::open_old(recio::DATA_UNIT, file.path());
        recio::read_record(recio::connected_unit(recio::DATA_UNIT));
        recio::close_all_units();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}
// Six sizes, doubling from 1 MiB to 32 MiB. Complexity() fits a growth curve to their times, using
// the n that SetComplexityN gave.
BENCHMARK(BM_SplitOneLongLine)->RangeMultiplier(2)->Range(1 << 20, 1 << 25)->Complexity();

} // namespace
