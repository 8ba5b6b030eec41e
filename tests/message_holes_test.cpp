// SPDX-License-Identifier: MIT
// No message with a hole in it: every finding the checker makes over the
// files the tests keep (the hull collections, the examples, the fuzzers'
// seeds) and over files made for the findings those never reach, said in
// every language, has each of its {names} filled and is given no value its
// text does not name; every id of the catalog is among them. And in the
// sources, a message written with its values at once gives only values its
// text names, and every name a text holds is one the code gives somewhere.
#include "check/check.hpp"
#include "check/output.hpp"
#include "support/data_files.hpp"
#include "support/temp_dir.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using check::FindingId;
using check::Language;
using check::Text;
using namespace testing_support;
namespace fs = std::filesystem;

const fs::path SOURCE(TERVOX_SOURCE);
// Every language of the translation files.
const std::vector<Language> LANGUAGES = check::languages();

// One file to check, in the folder a run would meet.
struct Input {
    std::string name;
    std::string bytes;
    check::Folder folder = check::writable_folder("/hulls", '/', recio::StatusWidth::low_byte);
    bool cut = false;
};

std::string box_with(std::vector<std::pair<std::size_t, std::string>> changes) {
    std::vector<std::string> records = data_records(box_hull_data());
    for (const auto& [record, text] : changes) {
        records[record - 1] = text;
    }
    return data_file(records);
}

// A box whose every value is sound, with one particular and one
// half-breadth for all 23 stations: the results' findings, which only a
// hull with nothing else wrong reaches.
std::string box_of(const char* draught, const char* displacement, const char* kg,
                   const char* spacing, const char* half_breadth) {
    HullData data = box_hull_data();
    data.particulars = {draught, displacement, kg, spacing};
    data.half_breadths.fill(half_breadth);
    return data_file(data);
}

std::vector<Input> made_inputs() {
    std::vector<Input> inputs;
    const auto add = [&](std::string name, std::string bytes) {
        inputs.push_back({std::move(name), std::move(bytes)});
        return &inputs.back();
    };
    const std::string box = box_with({});
    add("data file unopenable", box)->folder.data_open_error = recio::Error::permission_denied;
    add("report missing", box)->folder.report_open_error = recio::Error::file_not_found;
    add("report unopenable", box)->folder.report_open_error = recio::Error::permission_denied;
    add("report read-only", box)->folder.report_read_only = true;
    add("report unwritable", box)->folder.report_writes_fail = true;
    add("report not regular", box)->folder.report_is_regular = false;
    // An empty report on a file system of 4096-byte units: none free, free
    // only to the administrator, and a file-size limit of 100 bytes.
    const recio::platform::FileRoom full{true, 0, 4096, 0, 0};
    add("report no room", box)->folder.report_room = full;
    add("report room kept", box)->folder.report_room = {true, 0, 4096, 0, 1};
    recio::platform::FileRoom limited{true, 0, 4096, 10, 10, true, 100};
    add("report past the size limit", box)->folder.report_room = limited;
    std::vector<std::string> records = data_records(box_hull_data());
    add("too few lines", data_file(records, 70));
    Input* cut = add("cut in a line", data_file(records, 60) + std::string(4096, ' '));
    cut->cut = true;
    std::vector<std::string> shifted = records;
    shifted.insert(shifted.begin() + 64, "");
    add("a line too many", data_file(shifted, shifted.size()));
    add("a value too large", box_with({{2, "      1.0E39"}}));
    // Directives: in a caption, of an id no finding has, misspelt, without
    // its blank, of another form, without an id, and of an error.
    for (const char* record :
         {"  tervox-check: disable=no-such-id", "  Tervox-Check: disable=kg-negative",
          "  tervox-check:disable=kg-negative", "  tervox-check: enable=x",
          "  tervox-check: disable=", "  tervox-check: disable=kg-negative,,x",
          "  tervox-check: disable=unreadable-value"}) {
        add(std::string("directive") + record,
            box_with({{6, std::string("         3.0") + record}}));
    }
    add("directive in a caption", box_with({{5, "KG  tervox-check: disable=kg-negative"}}));
    // A box 10 m long, 4 m wide and 0.1 m deep: its BM is far over three beams.
    add("a flat box", box_of("0.1", "4.1", "0.5", "0.5", "2.0"));
    // A box 10 m square, 1 m deep, with its KG 20 m up.
    add("a box top-heavy", box_of("1.0", "102.5", "20.0", "0.5", "5.0"));
    return inputs;
}

std::vector<Input> inputs() {
    std::vector<Input> all = made_inputs();
    std::vector<fs::path> files;
    for (const char* folder : {"tests/hulls/correct", "tests/hulls/mistaken"}) {
        for (const auto& entry : fs::directory_iterator(SOURCE / folder)) {
            files.push_back(entry.path());
        }
    }
    for (const auto& entry : fs::directory_iterator(SOURCE / "tests/fuzz/corpus")) {
        if (entry.path().filename() == "lsp") {
            continue; // a client's messages to the language server, not data files
        }
        for (const auto& seed : fs::directory_iterator(entry.path())) {
            files.push_back(seed.path());
        }
    }
    for (const auto& entry : fs::directory_iterator(SOURCE / "examples")) {
        files.push_back(entry.path() / "tervox.dat");
    }
    for (const fs::path& file : files) {
        all.push_back({file.lexically_relative(SOURCE).string(), read_file(file.string())});
    }
    return all;
}

// A {name} left in a text: a value the message was not given.
const std::regex HOLE(R"(\{[A-Za-z_][A-Za-z0-9_]*\})");

// The names a message is given that its text does not hold, in clauses too.
void expect_no_stray_value(const check::Message& message, const std::string& where) {
    const std::vector<std::string_view> named =
        check::placeholders(check::text_template(message.text, Language::en));
    for (const check::Arg& a : message.args) {
        EXPECT_NE(std::find(named.begin(), named.end(), a.name), named.end())
            << where << ": " << check::text_key(message.text) << " is given {" << a.name << "}";
        for (const check::Message& clause : a.clause) {
            expect_no_stray_value(clause, where);
        }
    }
}

TEST(MessageHoles, EveryFindingInEveryLanguageHasItsValues) {
    std::set<FindingId> seen;
    for (const Input& input : inputs()) {
        ASSERT_EQ(input.bytes.find('{'), std::string::npos) << input.name; // no brace of its own
        const check::FileCheck checked =
            input.folder.data_open_error
                ? check::check_unopened(input.folder)
                : check::check_file(input.bytes, input.folder, {}, input.cut);
        for (const check::Problem& problem : checked.problems) {
            seen.insert(problem.id);
            const std::string where =
                input.name + " [" + std::string(check::finding_kind(problem.id).name) + "]";
            expect_no_stray_value(problem.message, where);
            expect_no_stray_value(problem.hint, where);
            for (const Language language : LANGUAGES) {
                for (const check::Message* said : {&problem.message, &problem.hint}) {
                    const std::string text = check::render(*said, language);
                    EXPECT_FALSE(std::regex_search(text, HOLE))
                        << where << " " << check::language_code(language) << ": " << text;
                }
            }
        }
        // The report of the file, as a person reads it.
        for (const Language language : LANGUAGES) {
            std::string out;
            check::append_text(
                out,
                {input.name, "/hulls", checked, check::exit_status_of(checked), true, language},
                false);
            std::smatch hole;
            EXPECT_FALSE(std::regex_search(out, hole, HOLE))
                << input.name << " " << check::language_code(language) << ": " << hole.str();
        }
    }
    // Its every value and figures so: the KB is at most the draught's unless
    // the hull cannot float, which is named first.
    const std::set<FindingId> unreached = {FindingId::kb_outside_draught};
    for (const check::FindingKind& kind : check::FINDINGS) {
        EXPECT_NE(seen.contains(kind.id), unreached.contains(kind.id)) << kind.name;
    }
}

// --- In the sources -----------------------------------------------------------------
//
// A text's values are often put together over several statements, or its
// text chosen from a table, so the sources cannot tell every text's values;
// what they tell: a list of values written with its text gives only names
// that text holds, and every name of a text is one that some code gives.

std::map<std::string, Text, std::less<>> texts_by_name() {
    std::map<std::string, Text, std::less<>> texts;
    for (std::size_t k = 1; k < check::TEXT_COUNT; ++k) {
        std::string name(check::text_key(static_cast<Text>(k)));
        for (char& c : name) {
            c = c == '.' || c == '-' ? '_' : c;
        }
        texts.emplace(name, static_cast<Text>(k));
    }
    return texts;
}

std::set<std::string_view> names_of(Text text) {
    std::set<std::string_view> names;
    for (const Language language : LANGUAGES) {
        for (const std::string_view name :
             check::placeholders(check::text_template(text, language))) {
            names.insert(name);
        }
    }
    return names;
}

// The names in the page's texts ("page." keys, which the page's build takes
// from the translation files), in every language.
std::map<std::string, std::set<std::string>, std::less<>> page_names() {
    std::map<std::string, std::set<std::string>, std::less<>> names;
    for (const char* file : {"po/en.po", "po/ja.po"}) {
        const std::string po = read_file((SOURCE / file).string());
        std::string key;
        bool in_text = false;
        for (std::size_t at = 0; at < po.size();) {
            const std::size_t end = std::min(po.find('\n', at), po.size());
            const std::string_view line(po.data() + at, end - at);
            at = end + 1;
            if (line.starts_with("msgid \"")) {
                key = std::string(line.substr(7, line.size() - 8));
                in_text = false;
            } else if (line.starts_with("msgstr \"")) {
                in_text = key.starts_with("page.");
            } else if (!line.starts_with("\"")) {
                in_text = false;
            }
            if (in_text) {
                for (const std::string_view name : check::placeholders(line)) {
                    names[key.substr(5)].insert(std::string(name));
                }
                names[key.substr(5)]; // a text without names is a text too
            }
        }
    }
    return names;
}

bool word_byte(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// Walks the bracketed code that opens at `open`, literals skipped whole;
// `at_top` sees each offset directly within it. Returns the offset of its
// closing bracket.
template <typename AtTop>
std::size_t walk_list(const std::string& code, std::size_t open, AtTop at_top) {
    int depth = 0;
    for (std::size_t at = open; at < code.size(); ++at) {
        const char c = code[at];
        if (c == '"' || c == '\'' || c == '`') {
            for (++at; at < code.size() && code[at] != c; ++at) {
                if (code[at] == '\\') {
                    ++at;
                }
            }
        } else if (c == '{' || c == '(' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ')' || c == ']') {
            if (--depth == 0) {
                return at;
            }
        } else if (depth == 1) {
            at_top(at);
        }
    }
    return code.size();
}

// The names of the arg("NAME", ...) calls directly in the list at `open`,
// not those of the clauses within them.
std::set<std::string> listed_args(const std::string& code, std::size_t open) {
    std::set<std::string> names;
    walk_list(code, open, [&](std::size_t at) {
        if (code.compare(at, 5, "arg(\"") == 0 && (at == 0 || !word_byte(code[at - 1]))) {
            const std::size_t name = at + 5;
            names.insert(code.substr(name, code.find('"', name) - name));
        }
    });
    return names;
}

// The keys of the script object at `open`: "name: value" and "name" alone.
std::set<std::string> object_keys(const std::string& code, std::size_t open) {
    std::set<std::string> keys;
    bool entry = true; // at the start of an entry
    walk_list(code, open, [&](std::size_t at) {
        if (code[at] == ',') {
            entry = true;
        } else if (entry && word_byte(code[at])) {
            std::size_t end = at;
            while (end < code.size() && word_byte(code[end])) {
                ++end;
            }
            const std::size_t next = code.find_first_not_of(" \t\r\n", end);
            if (next != std::string::npos &&
                (code[next] == ':' || code[next] == ',' || code[next] == '}')) {
                keys.insert(code.substr(at, end - at));
            }
            entry = false;
        } else if (code[at] != ' ' && code[at] != '\n' && code[at] != '\t' && code[at] != '\r') {
            entry = false;
        }
    });
    return keys;
}

std::vector<fs::path> sources(const fs::path& folder, std::string_view extension_a,
                              std::string_view extension_b) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string extension = entry.path().extension().string();
        if (entry.path().string().find("node_modules") == std::string::npos &&
            (extension == extension_a || extension == extension_b)) {
            found.push_back(entry.path());
        }
    }
    return found;
}

TEST(MessageHoles, TheSourcesGiveEachTextOnlyTheValuesItNames) {
    const std::map<std::string, Text, std::less<>> texts = texts_by_name();
    // Text::KEY, {values...}; or cond ? Text::KEY : Text::OTHER, {values...}
    const std::regex written(
        R"((?:\?\s*(?:check::)?Text::(\w+)\s*:\s*(?:check::)?)?Text::(\w+)\s*,\s*\{)");
    const std::regex given(R"re(\barg\("(\w+)")re");
    const std::regex page_call(R"re(\bt\(\s*["`]([^"`]*)["`]\s*,\s*\{)re");
    const std::map<std::string, std::set<std::string>, std::less<>> pages = page_names();
    std::set<std::string> given_anywhere;
    std::size_t lists = 0;
    const auto text_named = [&](const std::string& name) {
        const auto text = texts.find(name);
        EXPECT_NE(text, texts.end()) << name;
        return text == texts.end() ? Text::none : text->second;
    };
    for (const fs::path& file : sources(SOURCE / "src", ".cpp", ".hpp")) {
        const std::string code = read_file(file.string());
        for (auto it = std::sregex_iterator(code.begin(), code.end(), given);
             it != std::sregex_iterator(); ++it) {
            given_anywhere.insert((*it)[1]);
        }
        for (auto it = std::sregex_iterator(code.begin(), code.end(), written);
             it != std::sregex_iterator(); ++it) {
            std::set<std::string_view> named = names_of(text_named((*it)[2]));
            if ((*it)[1].matched) {
                named.merge(names_of(text_named((*it)[1])));
            }
            const std::size_t open = static_cast<std::size_t>(it->position() + it->length() - 1);
            for (const std::string& name : listed_args(code, open)) {
                ++lists;
                EXPECT_TRUE(named.contains(name))
                    << file.filename() << ": " << (*it)[2] << " is given {" << name << "}";
            }
        }
    }
    // The page's texts, filled by its scripts: t("page.KEY", {values}).
    for (const fs::path& file : sources(SOURCE / "web", ".js", ".mjs")) {
        const std::string code = read_file(file.string());
        for (auto it = std::sregex_iterator(code.begin(), code.end(), page_call);
             it != std::sregex_iterator(); ++it) {
            const std::set<std::string> keys =
                object_keys(code, static_cast<std::size_t>(it->position() + it->length() - 1));
            given_anywhere.insert(keys.begin(), keys.end());
            const std::string key = (*it)[1];
            if (!key.starts_with("page.") || key.find("${") != std::string::npos) {
                continue; // a key put together as the page runs
            }
            const auto page_text = pages.find(key.substr(5));
            ASSERT_NE(page_text, pages.end()) << key;
            ++lists;
            for (const std::string& value : keys) {
                EXPECT_TRUE(page_text->second.contains(value))
                    << file.filename() << ": " << key << " is given {" << value << "}";
            }
            for (const std::string& name : page_text->second) {
                EXPECT_TRUE(keys.contains(name))
                    << file.filename() << ": " << key << " lacks {" << name << "}";
            }
        }
    }
    EXPECT_GT(lists, 150U); // the lists were read
    for (const auto& [key, names] : pages) {
        for (const std::string& name : names) {
            EXPECT_TRUE(given_anywhere.contains(name)) << "page." << key << ": {" << name << "}";
        }
    }
    for (std::size_t k = 1; k < check::TEXT_COUNT; ++k) {
        for (const std::string_view name : names_of(static_cast<Text>(k))) {
            EXPECT_TRUE(given_anywhere.contains(std::string(name)))
                << check::text_key(static_cast<Text>(k)) << ": {" << name << "}";
        }
    }
}

} // namespace
