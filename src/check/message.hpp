// SPDX-License-Identifier: MIT
// What the checker says, in each of its languages. A message is a text of
// the translation files (po/LANG.po) with named values in it:
// "the {value} is {shown}, but it must be greater than 0". The values are
// the same in every language; each language places them where its grammar
// wants them. A value is either language-free (a figure, a station's label,
// a field as written, a file's name) or a clause, itself a message, said in
// the language of the message around it.
#pragma once

#include "check/texts.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace check {

// A language: its place in LANGUAGES. English, the first, is the language
// of every text another language lacks and of a terminal that cannot show
// another language's characters.
enum class Language : std::uint8_t { en };

struct Message;

struct Arg {
    std::string_view name;
    std::string text;            // language-free
    std::vector<Message> clause; // or one message, said in the message's language
};

struct Message {
    Text text = Text::none; // none: nothing to say
    std::vector<Arg> args;

    Message() = default;
    // A text is a message without values: Text::end_mark_line_hint where a
    // Message is wanted.
    // cppcheck-suppress noExplicitConstructor
    Message(Text text_, std::vector<Arg> args_ = {}) // NOLINT(google-explicit-constructor)
        : text(text_), args(std::move(args_)) {}
    bool empty() const { return text == Text::none; }
};

Arg arg(std::string_view name, std::string text);
Arg arg(std::string_view name, Message clause);

// The template of a text in a language, with its {names}.
std::string_view text_template(Text text, Language language);

// The key of a text in the translation files.
std::string_view text_key(Text text);

// The message in a language, its values put in. A name the message has no
// value for stays as {name}, so that a test sees it.
std::string render(const Message& message, Language language);
void render_into(std::string& out, const Message& message, Language language);

// The {names} of a template, in order of their first appearance.
std::vector<std::string_view> placeholders(std::string_view text);

// The language's code, its translation file's name: "en", "ja", ...
std::string_view language_code(Language language);

// The language of a code; nullopt for a code no language has.
std::optional<Language> language_coded(std::string_view code);

// The name of the language `named` in the language `in`.
std::string_view language_name(Language named, Language in);

// Every language, in the order of LANGUAGES.
std::vector<Language> languages();

} // namespace check
