// SPDX-License-Identifier: MIT
// A data file as a link to the page: base64url, stored DEFLATE blocks and
// the fragment's form. That the page's inflater opens these links is held
// by the page's test.
#include "check/link.hpp"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(Base64Url, RfcVectorsAndTheUrlSafeLetters) {
    const struct {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"", ""},
        {"f", "Zg"},
        {"fo", "Zm8"},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg"},
        {"fooba", "Zm9vYmE"},
        {"foobar", "Zm9vYmFy"},
        // 62 and 63 are '-' and '_' (not '+' and '/'), and no padding.
        {std::string("\xFB\xFF", 2), "-_8"},
        {std::string("\x00\x00\x00", 3), "AAAA"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(check::base64url(c.bytes), c.text) << c.text;
    }
}

// The blocks' headers, and the bytes between them as they were.
TEST(DeflateStored, BlocksOfAtMost65535BytesTheLastMarked) {
    EXPECT_EQ(check::deflate_stored(""), std::string("\x01\x00\x00\xFF\xFF", 5));
    EXPECT_EQ(check::deflate_stored("ab"), std::string("\x01\x02\x00\xFD\xFF"
                                                       "ab",
                                                       7));
    std::string big(70000, 'x');
    big[65534] = 'y';
    big[65535] = 'z';
    const std::string deflated = check::deflate_stored(big);
    ASSERT_EQ(deflated.size(), big.size() + 10);
    EXPECT_EQ(deflated.substr(0, 5), std::string("\x00\xFF\xFF\x00\x00", 5));
    const std::size_t second = 5 + 65535;
    EXPECT_EQ(deflated.substr(second, 5), std::string("\x01\x71\x11\x8E\xEE", 5)); // 4465
    EXPECT_EQ(deflated.substr(5, 65535) + deflated.substr(second + 5), big);
}

TEST(PageLink, TheBaseWithoutItsFragmentThenVersionLanguageAndData) {
    EXPECT_EQ(
        check::page_link("https://example.org/tervox/#old", "ab", *check::language_coded("ja")),
        "https://example.org/tervox/#v1;lang=ja;data=AQIA_f9hYg");
    EXPECT_EQ(check::page_link("index.html", "", check::Language::en),
              "index.html#v1;lang=en;data=AQAA__8");
}

} // namespace
