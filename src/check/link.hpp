// SPDX-License-Identifier: MIT
// A link to the page that carries a data file: its bytes as raw DEFLATE in
// base64url, and a language, in the address's fragment, which a browser
// never sends to a server.
#pragma once

#include "check/message.hpp"

#include <string>
#include <string_view>

namespace check {

// The fragment's form: "#v1;lang=CODE;data=BYTES".
inline constexpr std::string_view LINK_VERSION = "v1";

// The bytes as raw DEFLATE (no zlib or gzip wrapper) in stored blocks:
// any inflater reads them back exactly.
std::string deflate_stored(std::string_view bytes);

// The bytes in base64url (RFC 4648's URL- and file-safe alphabet), without
// padding.
std::string base64url(std::string_view bytes);

// The page at `base` with `bytes` and `language` in its fragment.
std::string page_link(std::string_view base, std::string_view bytes, Language language);

} // namespace check
