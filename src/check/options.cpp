// SPDX-License-Identifier: MIT
#include "check/options.hpp"

#include "check/explain.hpp"
#include "check/output.hpp"

#include <algorithm>
#include <iterator>

namespace check {
namespace {

// Turns the command line into Options to run with, or into a finished Answer when there is nothing
// to run. parse_options first has language_option look through the arguments for --lang, so that
// later answers are worded in that language, then reads the arguments from left to right and last
// checks the options against each other. The helpers share the caller's index: option_value moves
// it on when a value stands in the next argument. language_of_locale is separate and picks a
// language from locale settings.
constexpr std::string_view PROGRAM = "tervox-check";

Answer usage_error(const Message& message, Language language) {
    // The message goes in as a clause, so it is rendered in the same language as the program's
    // line around it. Standard output stays empty, which keeps errors out of piped results.
    return {{},
            render({Text::option_error,
                    {arg("program", std::string(PROGRAM)), arg("message", message)}},
                   language) +
                "\n",
            TROUBLE,
            language};
}

// The ids of --disable=ID[,ID...]; an id that names no finding is an error,
// and so is an error's id: what makes tervox stop is never switched off.
std::optional<Answer> disable(std::string_view list, CheckSettings& settings, Language language) {
    // For "a,b" the first pass takes "a" and drops two characters; the second finds no comma,
    // takes "b" and returns. An empty part, as after a trailing comma, is looked up like any other
    // name. Ids before a wrong one are already in the settings by then, which does no harm as the
    // caller gives up its options on an error.
    while (true) {
        const std::size_t comma = list.find(',');
        const std::string_view name = list.substr(0, comma);
        const std::optional<FindingId> id = finding_named(name);
        if (!id) {
            return usage_error({Text::option_no_such_id, {arg("id", std::string(name))}}, language);
        }
        if (finding_kind(*id).level == Level::error) {
            return usage_error({Text::option_error_kept, {arg("id", std::string(name))}}, language);
        }
        settings.disabled.insert(*id);
        if (comma == std::string_view::npos) {
            return std::nullopt;
        }
        list.remove_prefix(comma + 1);
    }
}

// --explain: every id listed, or one id explained; an id that names no
// finding is an error that names the ids nearest to it.
Answer explain(std::string_view id, Language language) {
    if (id.empty()) {
        return {explanation_list(language), {}, CLEAN, language};
    }
    if (const std::optional<FindingId> found = finding_named(id)) {
        return {explanation(*found, language), {}, CLEAN, language};
    }
    Message wrong(Text::option_no_such_explanation, {arg("id", std::string(id))});
    std::string near;
    for (const std::string_view name : nearest_ids(id)) {
        // The separator goes before each name but the first, so an empty string afterwards means
        // that no id was near.
        near += (near.empty() ? "" : ", ") + std::string(name);
    }
    if (!near.empty()) {
        // The first message becomes a clause of the wider one. arg takes its own copy, so
        // assigning to wrong while it is also an argument is sound.
        wrong = Message(Text::option_nearest_ids, {arg("message", wrong), arg("ids", near)});
    }
    return usage_error(wrong, language);
}

// The value of an option given as --name=VALUE or as --name VALUE.
std::optional<std::string_view> option_value(const std::vector<std::string_view>& arguments,
                                             std::size_t& i, std::string_view name) {
    // The argument must already have passed is_option for this name, since the last line relies on
    // there being an '=' after it.
    const std::string_view argument = arguments[i];
    if (argument == name) {
        if (i + 1 == arguments.size()) {
            return std::nullopt;
        }
        // The next argument is taken whatever it looks like, and the caller's index moves with it
        // so that it is not read again as a file or an option.
        return arguments[++i];
    }
    // For "--lang=ja" the name has 6 characters, so the value starts at 7. "--lang=" gives an
    // empty value, which is not the same as nullopt, the missing one.
    return argument.substr(name.size() + 1);
}

// A word that names a data file: one ending in .dat, in any case, or "-".
bool names_data_file(std::string_view word) {
    constexpr std::string_view DAT = ".dat";
    if (word == "-") {
        return true;
    }
    // Sizes are unsigned: for a shorter word the subtraction below would wrap and substr would
    // throw.
    if (word.size() < DAT.size()) {
        return false;
    }
    const std::string_view end = word.substr(word.size() - DAT.size());
    // Setting bit 0x20 turns an ASCII capital into its small letter ('D', 0x44, becomes 'd', 0x64)
    // and leaves '.' (0x2E) as it is, because that bit is already set.
    return std::equal(end.begin(), end.end(), DAT.begin(),
                      [](char a, char b) { return (a | 0x20) == b; });
}

bool is_option(std::string_view argument, std::string_view name) {
    // The '=' has to follow the name at once, so "--language" does not pass for "--lang".
    return argument == name || (argument.starts_with(name) && argument.size() > name.size() &&
                                argument[name.size()] == '=');
}

// The languages --lang takes, in the language `in`: every code ("ja or
// en"), or every code with its language's name ("ja (Japanese) or en
// (English)"); English, the language without --lang, last.
std::string languages_listed(Language in, bool named) {
    std::vector<Language> order = languages();
    // Moves the first language to the end: en, ja becomes ja, en. The list must not be empty, and
    // a single language stays where it is.
    std::rotate(order.begin(), order.begin() + 1, order.end());
    std::string list;
    for (std::size_t k = 0; k < order.size(); ++k) {
        std::string next(language_code(order[k]));
        if (named) {
            next =
                render({Text::option_language_named,
                        {arg("code", next), arg("name", std::string(language_name(order[k], in)))}},
                       in);
        }
        if (k == 0) {
            list = std::move(next);
            continue;
        }
        // With three languages, the second is joined by the middle text and the third by the
        // closing one. A single language never gets here, so it stands without a joining word.
        const Text joined = k + 1 < order.size() ? Text::option_language_list
                            : named              ? Text::option_language_named_list_end
                                                 : Text::option_language_list_end;
        list = render({joined, {arg("list", std::move(list)), arg("next", std::move(next))}}, in);
    }
    return list;
}

// The language --lang asks for; nullopt without --lang. An unknown
// language is an error.
std::optional<std::variant<Language, Answer>>
language_option(const std::vector<std::string_view>& arguments, Language language) {
    std::optional<std::variant<Language, Answer>> chosen;
    // Arguments after "--" are files, so a "--lang" among them is not an option.
    for (std::size_t i = 0; i < arguments.size() && arguments[i] != "--"; ++i) {
        if (!is_option(arguments[i], "--lang")) {
            continue;
        }
        const std::optional<std::string_view> value = option_value(arguments, i, "--lang");
        if (!value) {
            return Answer(
                usage_error({Text::option_needs_value, {arg("option", "--lang")}}, language));
        }
        const std::optional<Language> coded = language_coded(*value);
        if (!coded) {
            return Answer(usage_error({Text::option_no_such_language,
                                       {arg("language", std::string(*value)),
                                        arg("languages", languages_listed(language, false))}},
                                      language));
        }
        // A later --lang replaces an earlier one, but each is checked, so an unknown language is
        // an error even when a good one follows.
        chosen = *coded;
    }
    return chosen;
}

} // namespace

Language language_of_locale(std::string_view lc_all, std::string_view lc_messages,
                            std::string_view lang) {
    const std::string_view settings[] = {lc_all, lc_messages, lang};
    const auto* setting = std::find_if(std::begin(settings), std::end(settings),
                                       [](std::string_view s) { return !s.empty(); });
    if (setting == std::end(settings)) {
        return Language::en;
    }
    // Languages are tried in table order, so where locales of two languages both begin the
    // setting, the earlier language is chosen.
    for (const Language language : languages()) {
        std::string_view locales = LANGUAGES[static_cast<std::size_t>(language)].locales;
        while (!locales.empty()) {
            // The last locale has no blank after it; the smaller of npos and the size makes it run
            // to the end of the list.
            const std::size_t blank = std::min(locales.find(' '), locales.size());
            const std::string_view locale = locales.substr(0, blank);
            // Every string starts with the empty one, so without the first test two blanks in a
            // row would match any setting.
            if (!locale.empty() && setting->starts_with(locale)) {
                return language;
            }
            // Drops the locale and its blank. At the last one there is no blank to drop, and
            // remove_prefix must not be given more than what is left.
            locales.remove_prefix(std::min(blank + 1, locales.size()));
        }
    }
    return Language::en;
}

std::variant<Options, Answer> parse_options(const std::vector<std::string_view>& arguments,
                                            std::string_view version, Language language,
                                            bool shown) {
    Options options;
    if (const auto chosen = language_option(arguments, language)) {
        if (const auto* answer = std::get_if<Answer>(&*chosen)) {
            return *answer;
        }
        language = std::get<Language>(*chosen);
    }
    // Has to come after --lang is applied, because it overrides that choice too, and before the
    // language is stored in the options.
    if (!shown) {
        language = Language::en;
    }
    options.language = language;
    bool options_end = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // The test for an empty argument must precede front(), which is undefined on an empty
        // view. An empty argument and "-" count as files, as does everything after "--".
        if (options_end || argument.empty() || argument == "-" || argument.front() != '-') {
            options.files.emplace_back(argument);
        } else if (argument == "--") {
            options_end = true;
        } else if (argument == "--help") {
            // Answers at once: arguments after it are not parsed, though a later --lang has
            // already been applied.
            return Answer{render({Text::help, {arg("languages", languages_listed(language, true))}},
                                 language),
                          {},
                          CLEAN,
                          language};
        } else if (argument == "--version") {
            return Answer{
                std::string(PROGRAM) + " " + std::string(version) + "\n", {}, CLEAN, language};
        } else if (argument == "--json") {
            options.json = true;
        } else if (argument == "--data-only") {
            options.data_only = true;
        } else if (argument == "--as-tervox-dat") {
            options.as_data_file = true;
        } else if (argument == "--brief" || argument == "-q") {
            options.brief = true;
        } else if (argument == "--working") {
            options.working = true;
        } else if (argument == "--csv") {
            options.csv = true;
        } else if (argument == "--fix") {
            options.fix = true;
        } else if (argument == "--unsafe-fixes") {
            options.unsafe_fixes = true;
        } else if (argument == "--diff") {
            options.diff = true;
        } else if (argument == "--lsp") {
            options.lsp = true;
        } else if (is_option(argument, "--explain")) {
            // --explain=ID, --explain ID, or --explain alone for the list.
            std::string_view id;
            // An empty id asks for the list, so "--explain=" does the same as "--explain" alone. A
            // next argument that starts with '-' is left alone, as it cannot be an id here.
            if (argument != "--explain") {
                id = argument.substr(std::string_view("--explain=").size());
            } else if (i + 1 < arguments.size() && !arguments[i + 1].starts_with('-')) {
                id = arguments[++i];
            }
            return explain(id, language);
        } else if (is_option(argument, "--lang")) {
            // Called only to move the index: without it the "ja" of "--lang ja" would be read as a
            // file.
            option_value(arguments, i, "--lang"); // taken above
        } else if (argument == "--svg") {
            // "--svg NAME" names the picture, but a data file after it
            // ("--svg tervox.dat") is the file to draw, not the picture's
            // name: the picture then takes the data file's name with .svg.
            if (i + 1 < arguments.size() && !names_data_file(arguments[i + 1])) {
                options.svg = std::string(arguments[++i]);
            } else {
                options.svg = std::string();
            }
        } else if (is_option(argument, "--svg")) {
            // With '=' the name is taken as given, even one ending in .dat; an empty one again
            // means the name is derived from the data file.
            options.svg = std::string(argument.substr(std::string_view("--svg=").size()));
        } else if (is_option(argument, "--curves")) {
            const std::optional<std::string_view> value = option_value(arguments, i, "--curves");
            // Unlike --svg, this picture has no name to fall back on, so an empty value is refused
            // as well as a missing one.
            if (!value || value->empty()) {
                return usage_error({Text::option_needs_value, {arg("option", "--curves")}},
                                   language);
            }
            options.curves = std::string(*value);
        } else if (argument == "--link") {
            // Takes no value from the next argument, which is read as a file or option of its own;
            // an address needs the '=' form.
            options.link = std::string();
        } else if (is_option(argument, "--link")) {
            options.link = std::string(argument.substr(std::string_view("--link=").size()));
        } else if (is_option(argument, "--disable")) {
            const std::optional<std::string_view> value = option_value(arguments, i, "--disable");
            if (!value) {
                return usage_error({Text::option_needs_value, {arg("option", "--disable")}},
                                   language);
            }
            // Several --disable options add to the same settings.
            if (std::optional<Answer> wrong = disable(*value, options.settings, language)) {
                return *wrong;
            }
        } else {
            return usage_error({Text::option_unknown, {arg("option", std::string(argument))}},
                               language);
        }
    }
    // The CSV is the whole of standard output: no other view goes with it.
    for (const auto& [given, option] :
         {std::pair{options.json, "--json"}, std::pair{options.brief, "--brief"}}) {
        // Checked after all arguments are read, so the order of the options does not matter. With
        // both others given, --json is the one named.
        if (options.csv && given) {
            return usage_error(
                {Text::option_conflict, {arg("option", "--csv"), arg("other", option)}}, language);
        }
    }
    // Must precede the checks below: --svg without a file then counts one file and is accepted.
    if (options.files.empty()) {
        options.files.emplace_back("tervox.dat");
    }
    // Standard input cannot be mended in place. With --diff nothing is written back, so "-" is
    // allowed.
    if (options.fix && !options.diff &&
        std::find(options.files.begin(), options.files.end(), "-") != options.files.end()) {
        return usage_error(Text::option_fix_standard_input, language);
    }
    // Tests whether --svg was given, not whether it has a name: an empty name also counts. One
    // picture shows one file.
    if (options.svg && options.files.size() != 1) {
        return usage_error(
            {Text::option_svg_one_file, {arg("count", std::to_string(options.files.size()))}},
            language);
    }
    return options;
}

} // namespace check
