// SPDX-License-Identifier: MIT
// Every single-precision bit pattern through the report's two real fields,
// RealField(9,3) and RealField(14,3), compared with the independent
// reference. Both cores, progress on standard error, and a closing count of
// values checked and of differences. Run by `make verify`.
#include "support/field_text.hpp"
#include "support/reference_field.hpp"

#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// 2^32 does not fit in 32 bits, so the patterns are counted in 64.
constexpr std::uint64_t PATTERNS = std::uint64_t{1} << 32;
// Must divide PATTERNS exactly, since check_blocks tests only a block's start against the end:
// 2^32 / 2^24 gives 256 whole blocks.
constexpr std::uint64_t BLOCK = std::uint64_t{1} << 24;

// The first bit pattern of the next unclaimed block, not a block number.
std::atomic<std::uint64_t> next_block{0};
std::atomic<std::uint64_t> checked{0};
std::atomic<std::uint64_t> differences{0};
std::mutex report_lock;

// Run by each worker: fetch_add hands every block to exactly one thread, and a start at or past
// PATTERNS ends the loop. Differences are counted locally and added to the shared total once per
// block.
void check_blocks() {
    for (;;) {
        const std::uint64_t first = next_block.fetch_add(BLOCK);
        if (first >= PATTERNS) {
            return;
        }
        std::uint64_t local_differences = 0;
        // A 32-bit counter would wrap to 0 before reaching the last block's bound, 2^32, and never
        // finish.
        for (std::uint64_t bits = first; bits < first + BLOCK; ++bits) {
            const float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
            const testing_support::ReferenceText reference =
                testing_support::reference_text_3(value);
            for (const int w : {9, 14}) {
                const std::string actual = testing_support::format_real_field_text(value, w, 3);
                const std::string expected = testing_support::reference_field(reference, w);
                if (actual != expected) {
                    // A rough limit: the shared total lacks the blocks other workers are still
                    // checking, so more than 20 lines may appear. Later differences are still
                    // counted.
                    if (differences.load() + local_differences < 20) {
                        const std::lock_guard<std::mutex> lock(report_lock);
                        std::fprintf(stderr, "0x%08llx w=%d: \"%s\", expected \"%s\"\n",
                                     static_cast<unsigned long long>(bits), w, actual.c_str(),
                                     expected.c_str());
                    }
                    ++local_differences;
                }
            }
        }
        differences += local_differences;
        // The atomic += returns this thread's own new total, so each multiple of 16 blocks is
        // reported once: 16 lines, the first at 2^28 values, 6%.
        const std::uint64_t done = checked += BLOCK;
        if (done % (BLOCK * 16) == 0) {
            const std::lock_guard<std::mutex> lock(report_lock);
            std::fprintf(stderr, "%3llu%% checked, %llu differences\n",
                         static_cast<unsigned long long>(done * 100 / PATTERNS),
                         static_cast<unsigned long long>(differences.load()));
        }
    }
}

} // namespace

int main() {
    const auto start = std::chrono::steady_clock::now();
    // hardware_concurrency may return 0 when the count is unknown.
    const unsigned threads = std::max(2u, std::thread::hardware_concurrency());
    std::vector<std::thread> workers;
    for (unsigned i = 0; i < threads; ++i) {
        workers.emplace_back(check_blocks);
    }
    // The totals are final only after every join, and destroying a joinable thread would terminate
    // the program.
    for (std::thread& worker : workers) {
        worker.join();
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%llu values checked in RealField(9,3) and RealField(14,3), %llu differences, "
                "%.0f s on %u threads\n",
                static_cast<unsigned long long>(checked.load()),
                static_cast<unsigned long long>(differences.load()), seconds, threads);
    return differences.load() == 0 ? 0 : 1;
}
