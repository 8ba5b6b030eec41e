// SPDX-License-Identifier: MIT
// The checker's Japanese, for the tests of what is Japanese in it: the
// report's captions, the Japanese character sets, the Japanese texts.
#pragma once

#include "check/message.hpp"

#include <gtest/gtest.h>

namespace testing_support {

inline check::Language japanese() {
    const std::optional<check::Language> language = check::language_coded("ja");
    EXPECT_TRUE(language.has_value()) << "no po/ja.po";
    return language.value_or(check::Language::en);
}

} // namespace testing_support
