// SPDX-License-Identifier: MIT
#include "check/message.hpp"

#include <algorithm>

namespace check {

Arg arg(std::string_view name, std::string text) {
    return Arg{name, std::move(text), {}};
}

Arg arg(std::string_view name, Message clause) {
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

void render_into(std::string& out, const Message& message, Language language) {
    std::string_view rest = text_template(message.text, language);
    while (!rest.empty()) {
        const std::size_t open = rest.find('{');
        const std::size_t close = open == std::string_view::npos ? open : rest.find('}', open + 1);
        if (close == std::string_view::npos) {
            out += rest;
            return;
        }
        out += rest.substr(0, open);
        const std::string_view name = rest.substr(open + 1, close - open - 1);
        const auto value = std::find_if(message.args.begin(), message.args.end(),
                                        [&](const Arg& a) { return a.name == name; });
        if (value == message.args.end()) {
            out += rest.substr(open, close - open + 1);
        } else if (value->clause.empty()) {
            out += value->text;
        } else {
            render_into(out, value->clause.front(), language);
        }
        rest.remove_prefix(close + 1);
    }
}

std::string render(const Message& message, Language language) {
    std::string out;
    render_into(out, message, language);
    return out;
}

std::vector<std::string_view> placeholders(std::string_view text) {
    std::vector<std::string_view> names;
    while (true) {
        const std::size_t open = text.find('{');
        const std::size_t close = open == std::string_view::npos ? open : text.find('}', open + 1);
        if (close == std::string_view::npos) {
            return names;
        }
        const std::string_view name = text.substr(open + 1, close - open - 1);
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(name);
        }
        text.remove_prefix(close + 1);
    }
}

std::string_view language_code(Language language) {
    return language == Language::ja ? "ja" : "en";
}

} // namespace check
