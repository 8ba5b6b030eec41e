// SPDX-License-Identifier: MIT
// What each finding means, written once a language in the translation
// files (explain.ID): what it means, what it does to tervox's numbers or
// run, an example of the mistake and of the mended lines; with whether it
// has a fix and how to switch it off. --explain prints them, and the manual
// pages' FINDINGS sections are made from the same texts.
#pragma once

#include "check/catalog.hpp"
#include "check/message.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace check {

// The fixes a finding can carry.
enum class FixKind : std::uint8_t {
    none,           // no edit is sure to be right, nor a likely guess
    safe,           // certain where it is offered
    unsafe,         // the likeliest explanation's value, only when asked
    safe_or_unsafe, // certain where the file shows the meaning, else a guess
};
FixKind fix_kind(FindingId id);

// The explanation of a finding's own words (explain.ID), without its
// heading and its fix and switch lines.
Text explanation_text(FindingId id);

// A finding explained: its id, level and summary, the explanation, its
// fix and how to switch it off.
std::string explanation(FindingId id, Language language);

// Every id with its level and one-line summary, a line each.
std::string explanation_list(Language language);

// The ids nearest to a name that is none (a letter wrong, a word left
// out), the nearest first; at most three.
std::vector<std::string_view> nearest_ids(std::string_view name);

} // namespace check
