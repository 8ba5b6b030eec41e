// SPDX-License-Identifier: MIT
// Starving the record buffers: an address-space limit makes their growth fail.
#pragma once

#include <sys/resource.h>

namespace testing_support {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool ADDRESS_SANITIZER = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool ADDRESS_SANITIZER = true;
#else
inline constexpr bool ADDRESS_SANITIZER = false;
#endif
#else
inline constexpr bool ADDRESS_SANITIZER = false;
#endif

inline constexpr const char* NO_LIMIT_UNDER_ASAN =
    "AddressSanitizer reserves terabytes of address space at start-up, so an "
    "address-space limit cannot starve only the record buffer";

// Limits this process (a death-test child) to 256 MiB of address space.
inline void limit_address_space() {
    const rlimit limit{256UL << 20, 256UL << 20};
    ::setrlimit(RLIMIT_AS, &limit);
}

} // namespace testing_support
