// SPDX-License-Identifier: MIT
// A property of a fuzz harness: a broken one aborts, which libFuzzer
// reports with the input that broke it.
#pragma once

#include <cstdlib>

namespace fuzz {

inline void check(bool property) {
    if (!property) {
        std::abort();
    }
}

} // namespace fuzz
