// SPDX-License-Identifier: MIT
#include "check/message.hpp"

#include <algorithm>

namespace check {

// Renders a message, a text's number with its named values, as a string in one language.
// render_into looks up the template, walk cuts it at its {names}, and each name is replaced by the
// value of that name; a value that is a clause goes through render_into again, so messages nest.
// Text and Language serve directly as table indexes with no range check, so they must be values
// the tables hold.
Arg arg(std::string_view name, std::string text) {
    return Arg{name, std::move(text), {}};
}

Arg arg(std::string_view name, Message clause) {
    // The vector stands in for an optional Message, which Arg cannot hold directly because Message
    // is still incomplete there. Empty means the value is plain text.
    Arg a{name, {}, {}};
    a.clause.push_back(std::move(clause));
    return a;
}

std::string_view text_template(Text text, Language language) {
    return TEXTS[static_cast<std::size_t>(language)][static_cast<std::size_t>(text)];
}

std::string_view text_key(Text text) {
    return TEXT_KEYS[static_cast<std::size_t>(text)];
}

namespace {

// Walks a template: `literal` gets each run of text between the {names},
// `named` each name.
template <typename Literal, typename Named>
void walk(std::string_view text, Literal literal, Named named) {
    while (!text.empty()) {
        const std::size_t open = text.find('{');
        // Without the test for npos, open + 1 would wrap to 0 and a lone '}' would be found. A '{'
        // that is never closed makes the rest literal.
        const std::size_t close = open == std::string_view::npos ? open : text.find('}', open + 1);
        if (close == std::string_view::npos) {
            literal(text);
            return;
        }
        // For "the {value} is", open is 4 and close 10: "the " is literal, "value" the name, and
        // 11 characters are dropped.
        literal(text.substr(0, open));
        named(text.substr(open + 1, close - open - 1));
        text.remove_prefix(close + 1);
    }
}

} // namespace

void render_into(std::string& out, const Message& message, Language language) {
    walk(
        text_template(message.text, language), [&](std::string_view text) { out += text; },
        [&](std::string_view name) {
            const auto value = std::find_if(message.args.begin(), message.args.end(),
                                            [&](const Arg& a) { return a.name == name; });
            if (value == message.args.end()) {
                out.append(1, '{').append(name).append(1, '}');
            } else if (value->clause.empty()) {
                // Appended as it stands, not walked, so braces in a file's name are not taken for
                // a placeholder.
                out += value->text;
            } else {
                render_into(out, value->clause.front(), language);
            }
        });
}

std::string render(const Message& message, Language language) {
    std::string out;
    render_into(out, message, language);
    return out;
}

std::vector<std::string_view> placeholders(std::string_view text) {
    std::vector<std::string_view> names;
    walk(
        text, [](std::string_view) {},
        [&](std::string_view name) {
            if (std::find(names.begin(), names.end(), name) == names.end()) {
                names.push_back(name);
            }
        });
    return names;
}

std::string_view language_code(Language language) {
    return LANGUAGES[static_cast<std::size_t>(language)].code;
}

std::optional<Language> language_coded(std::string_view code) {
    const auto* entry = std::find_if(LANGUAGES.begin(), LANGUAGES.end(),
                                     [&](const LanguageEntry& e) { return e.code == code; });
    if (entry == LANGUAGES.end()) {
        return std::nullopt;
    }
    // The position in the table is the enum's value, so both must keep the same order.
    return static_cast<Language>(entry - LANGUAGES.begin());
}

std::string_view language_name(Language named, Language in) {
    return LANGUAGE_NAMES[static_cast<std::size_t>(in)][static_cast<std::size_t>(named)];
}

std::vector<Language> languages() {
    std::vector<Language> all;
    for (std::size_t k = 0; k < LANGUAGE_COUNT; ++k) {
        all.push_back(static_cast<Language>(k));
    }
    return all;
}

} // namespace check
