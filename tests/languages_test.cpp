// SPDX-License-Identifier: MIT
// tervox-check's languages, one a translation file, and its Japanese: every
// text in every language with the same named values, the Japanese names of the values as the
// report's captions spell them, every message giving exactly its template's values, and the
// language and character set chosen by the locale's variables (also for locales that are not
// installed), by --lang, or English where the terminal's character set cannot show Japanese.
#include "check/check.hpp"
#include "check/options.hpp"
#include "check/value_text.hpp"
#include "hydro/report_layouts.hpp"
#include "support/languages.hpp"
#include "support/program.hpp"
#include "support/temp_dir.hpp"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <iconv.h>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using check::Language;
using check::Text;
using testing_support::japanese;
using testing_support::ProgramResult;
using testing_support::RunOptions;
using testing_support::TempDir;

const std::filesystem::path SOURCE(TERVOX_SOURCE);

std::set<std::string_view> names_in(std::string_view text) {
    const std::vector<std::string_view> names = check::placeholders(text);
    return {names.begin(), names.end()};
}

// Bytes from one character set to another, by the C library.
std::string converted(std::string_view bytes, const char* from, const char* to) {
    const iconv_t conversion = ::iconv_open(to, from);
    EXPECT_NE(conversion, reinterpret_cast<iconv_t>(-1)) << from << " -> " << to;
    std::string out(bytes.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t in_left = bytes.size();
    char* next = out.data();
    std::size_t room = out.size();
    EXPECT_NE(::iconv(conversion, &in, &in_left, &next, &room), static_cast<std::size_t>(-1));
    ::iconv_close(conversion);
    out.resize(out.size() - room);
    return out;
}

std::string caption(std::string_view shift_jis) {
    return std::string(check::trimmed(converted(shift_jis, "CP932", "UTF-8")));
}

TEST(Translations, EveryTextHasEveryLanguageWithTheSameNamedValues) {
    for (const Language language : check::languages()) {
        SCOPED_TRACE(check::language_code(language));
        for (std::size_t k = 1; k < check::TEXT_COUNT; ++k) {
            const auto text = static_cast<Text>(k);
            const std::string_view english = check::text_template(text, Language::en);
            const std::string_view translated = check::text_template(text, language);
            EXPECT_EQ(english.empty(), translated.empty()) << check::text_key(text);
            EXPECT_EQ(names_in(english), names_in(translated)) << check::text_key(text);
        }
    }
}

// The languages are the files of po/, named by their code, English first
// and then by code; each has its name, in every language.
TEST(Translations, TheLanguagesAreThePoFiles) {
    std::vector<std::string> codes;
    for (const auto& entry : std::filesystem::directory_iterator(SOURCE / "po")) {
        if (entry.path().extension() == ".po" && entry.path().stem() != "en") {
            codes.push_back(entry.path().stem().string());
        }
    }
    std::sort(codes.begin(), codes.end());
    codes.insert(codes.begin(), "en");
    std::vector<std::string> table;
    for (const Language language : check::languages()) {
        table.emplace_back(check::language_code(language));
        EXPECT_EQ(check::language_coded(check::language_code(language)), language);
        const std::string_view name = check::LANGUAGES[static_cast<std::size_t>(language)].name;
        EXPECT_FALSE(name.empty()) << table.back();
        EXPECT_EQ(check::language_name(language, language), name);
        for (const Language in : check::languages()) {
            EXPECT_FALSE(check::language_name(language, in).empty()) << table.back();
        }
    }
    EXPECT_EQ(table, codes);
    EXPECT_EQ(check::language_name(japanese(), Language::en), "Japanese");
    EXPECT_EQ(check::language_name(Language::en, japanese()), "英語");
    for (const char* unknown : {"", "fr", "EN", "en_GB", "j"}) {
        EXPECT_FALSE(check::language_coded(unknown).has_value()) << unknown;
    }
}

// The text as a Shift_JIS terminal shows it: the C library has no place
// there for the full-width tilde of "1～12", and the checker writes the wave
// dash, at the code (0x8160) code page 932 gives the tilde.
std::string as_shift_jis_shows(std::string_view text) {
    std::string shown(text);
    for (std::size_t at = shown.find("～"); at != std::string::npos; at = shown.find("～", at)) {
        shown.replace(at, std::string_view("～").size(), "〜");
    }
    return shown;
}

// Japanese terminals are UTF-8, EUC-JP or Shift_JIS (code page 932 on
// Windows): every Japanese text must have a place in each, or the checker
// would fall back to English there.
TEST(Translations, JapaneseFitsEveryJapaneseCharacterSet) {
    for (const char* set : {"EUC-JP", "SHIFT_JIS", "CP932"}) {
        for (std::size_t k = 1; k < check::TEXT_COUNT; ++k) {
            const std::string_view text = check::TEXTS[static_cast<std::size_t>(japanese())][k];
            const std::string shown =
                std::string_view(set) == "SHIFT_JIS" ? as_shift_jis_shows(text) : std::string(text);
            EXPECT_EQ(converted(converted(shown, "UTF-8", set), set, "UTF-8"), shown)
                << set << ": " << check::text_key(static_cast<Text>(k));
        }
    }
}

TEST(Translations, JapaneseNamesOfQuantitiesAreTheReportsCaptions) {
    using recio::as_text;
    const auto ja = [](const check::Message& message) {
        return check::render(message, japanese());
    };
    EXPECT_EQ(ja(Text::value_mean_draught), caption(as_text(hydro::MEAN_DRAUGHT_CAPTION)));
    EXPECT_EQ(ja(Text::value_displacement), caption(as_text(hydro::DISPLACEMENT_CAPTION)));
    EXPECT_EQ(ja(Text::value_kg), caption(as_text(hydro::KG_CAPTION)));
    EXPECT_EQ(ja(Text::value_ordinate_spacing), caption(as_text(hydro::ORDINATE_SPACING_CAPTION)));
    EXPECT_EQ(ja(check::result_name(0)), caption(as_text(hydro::WATERPLANE_AREA_CAPTION)));
    EXPECT_EQ(ja(check::result_name(1)), caption(as_text(hydro::KB_CAPTION)));
    EXPECT_EQ(ja(check::result_name(2)), caption(as_text(hydro::BM_CAPTION)));
    EXPECT_EQ(ja(check::result_name(3)), caption(as_text(hydro::GM_CAPTION)));
    // A station's value named under its station ("オーヂネート 7 の水線半幅"),
    // never with the station's number in brackets, which reads as its value;
    // in the table of values as under the report's heading ("水線半幅 No.7").
    const std::string half_breadth = ja({Text::value_half_breadth, {check::arg("station", "7")}});
    EXPECT_EQ(half_breadth, caption(as_text(hydro::STATION_NUMBER_HEADING)).substr(0, 18) +
                                " 7 の" + caption(as_text(hydro::HALF_BREADTH_HEADING)));
    EXPECT_EQ(ja({Text::table_half_breadth, {check::arg("station", "7")}}),
              caption(as_text(hydro::HALF_BREADTH_HEADING)) + " No.7");
}

// Every value a message names is in its template, and the other way round,
// in clauses too.
void expect_exact_values(const check::Message& message, const std::string& where) {
    std::set<std::string_view> given;
    for (const check::Arg& a : message.args) {
        given.insert(a.name);
        for (const check::Message& clause : a.clause) {
            expect_exact_values(clause, where);
        }
    }
    EXPECT_EQ(given, names_in(check::text_template(message.text, Language::en)))
        << where << ": " << check::text_key(message.text);
}

std::string bytes_of(const std::filesystem::path& path) {
    return testing_support::read_file(path.string());
}

// The hull collection, the examples and the fuzzers' seeds: every finding's
// message and hint.
TEST(Translations, EveryMessageGivesExactlyItsTemplatesValues) {
    std::set<check::FindingId> seen;
    std::vector<std::filesystem::path> files;
    for (const char* folder :
         {"tests/hulls/correct", "tests/hulls/mistaken", "tests/fuzz/corpus/predict"}) {
        for (const auto& entry : std::filesystem::directory_iterator(SOURCE / folder)) {
            files.push_back(entry.path());
        }
    }
    for (const auto& entry : std::filesystem::directory_iterator(SOURCE / "examples")) {
        files.push_back(entry.path() / "tervox.dat");
    }
    const check::Folder folder =
        check::writable_folder("/hulls", '/', recio::StatusWidth::low_byte);
    for (const std::filesystem::path& file : files) {
        const check::FileCheck checked = check::check_file(bytes_of(file), folder);
        for (const check::Problem& problem : checked.problems) {
            seen.insert(problem.id);
            expect_exact_values(problem.message, file.filename().string());
            if (!problem.hint.empty()) {
                expect_exact_values(problem.hint, file.filename().string());
            }
        }
    }
    EXPECT_GE(seen.size(), 20U); // the files reach most findings
}

TEST(Languages, TheLocalesVariablesDecideInTheirOrder) {
    struct Case {
        const char* lc_all;
        const char* lc_messages;
        const char* lang;
        Language language;
    };
    for (const Case& c : {
             Case{"", "", "ja_JP.UTF-8", japanese()}, Case{"", "", "ja", japanese()},
             Case{"", "", "en_GB.UTF-8", Language::en}, Case{"", "", "", Language::en},
             Case{"C", "", "ja_JP.UTF-8", Language::en}, Case{"", "ja_JP.eucJP", "C", japanese()},
             Case{"ja_JP.SJIS", "en_US.UTF-8", "C", japanese()},
             Case{"", "en_US.UTF-8", "ja_JP.UTF-8", Language::en},
             Case{"", "", "jv_ID.UTF-8", Language::en}, // Javanese is not Japanese
         }) {
        EXPECT_EQ(check::language_of_locale(c.lc_all, c.lc_messages, c.lang), c.language)
            << c.lc_all << " | " << c.lc_messages << " | " << c.lang;
    }
}

// --- The program ------------------------------------------------------------------

// A mistaken hull in a folder without tervox.out: findings of the file as a
// whole and at values, hints, the run's line with tervox's own lines.
struct Folder {
    TempDir dir;
    Folder() {
        const std::string hull =
            bytes_of(SOURCE / "tests/hulls/mistaken/kg-point-one-place-right.dat");
        testing_support::write_file(dir.file("tervox.dat"), hull);
    }
};

ProgramResult run_checker(const Folder& folder, std::vector<std::string> arguments,
                          std::vector<std::pair<std::string, std::string>> environment) {
    RunOptions options;
    options.program = TERVOX_CHECK_PROGRAM;
    options.arguments = std::move(arguments);
    options.environment = std::move(environment);
    return testing_support::run_program(folder.dir.path(), options);
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

bool ascii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// "ja_XX" is a locale no system has: the language and the character set
// come from its name alone.
constexpr const char* UNINSTALLED_JAPANESE = "ja_XX.UTF-8";

TEST(LanguagesProgram, JapaneseLocaleGivesEveryLineInJapanese) {
    const Folder folder;
    const ProgramResult english = run_checker(folder, {}, {});
    const ProgramResult japanese = run_checker(folder, {}, {{"LANG", UNINSTALLED_JAPANESE}});
    ASSERT_EQ(english.exit_status, 2);
    EXPECT_EQ(japanese.exit_status, 2);
    const std::vector<std::string> en = lines_of(english.standard_output);
    const std::vector<std::string> ja = lines_of(japanese.standard_output);
    ASSERT_EQ(en.size(), ja.size()) << japanese.standard_output;
    for (std::size_t k = 0; k < en.size(); ++k) {
        EXPECT_TRUE(ascii(en[k])) << en[k];
        // tervox's own diagnostic lines stay as tervox writes them.
        if (en[k].starts_with("    tervox: ")) {
            EXPECT_EQ(ja[k], en[k]);
            continue;
        }
        EXPECT_FALSE(ascii(ja[k])) << "English left in: " << ja[k];
        // FILE:LINE:COLUMN: level: ... [id] alike in both.
        if (en[k].starts_with("tervox.dat:")) {
            const std::size_t level_end = en[k].find(": ", en[k].find(" ")) + 2;
            EXPECT_EQ(ja[k].substr(0, level_end), en[k].substr(0, level_end));
            if (en[k].ends_with("]")) {
                EXPECT_EQ(ja[k].substr(ja[k].rfind(" [")), en[k].substr(en[k].rfind(" [")));
            }
        }
    }
}

// Terminal columns of UTF-8 text whose characters are ASCII (one column) or
// Japanese, all three bytes long in UTF-8 and two columns wide.
std::size_t columns(std::string_view text) {
    std::size_t width = 0;
    for (std::size_t i = 0; i < text.size();) {
        const bool japanese = static_cast<unsigned char>(text[i]) >= 0xE0;
        width += japanese ? 2 : 1;
        i += japanese ? 3 : 1;
    }
    return width;
}

// The table of values lines up in Japanese too: every row's field as
// written (between backquotes) begins at the heading's column.
TEST(LanguagesProgram, JapaneseTableLinesUp) {
    const Folder folder;
    const std::vector<std::string> lines =
        lines_of(run_checker(folder, {}, {{"LANG", UNINSTALLED_JAPANESE}}).standard_output);
    ASSERT_GT(lines.size(), 52U);
    const std::size_t heading = lines[1].find("1～12");
    ASSERT_NE(heading, std::string::npos) << lines[1];
    for (std::size_t k = 2; k < 52; ++k) {
        const std::size_t field = lines[k].find('`');
        ASSERT_NE(field, std::string::npos) << lines[k];
        EXPECT_EQ(columns(lines[k].substr(0, field)), columns(lines[1].substr(0, heading)))
            << lines[k];
    }
}

TEST(LanguagesProgram, EnglishByLocaleOrOption) {
    const Folder folder;
    const std::string english = run_checker(folder, {}, {}).standard_output;
    using Environment = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        std::vector<std::string> arguments;
        Environment environment;
    };
    for (const Case& c : {
             Case{{}, {{"LANG", "C"}}},
             Case{{}, {{"LANG", "en_GB.UTF-8"}}},
             Case{{"--lang=en"}, {{"LANG", "ja_JP.UTF-8"}}},
             Case{{"--lang", "en"}, {{"LANG", UNINSTALLED_JAPANESE}}},
             Case{{}, {{"LC_ALL", "C"}, {"LANG", "ja_JP.UTF-8"}}},
             // A character set without Japanese: English, never mojibake.
             Case{{"--lang=ja"}, {{"LANG", "C"}}},
             Case{{}, {{"LC_MESSAGES", "ja_JP.UTF-8"}, {"LANG", "C"}}},
             Case{{}, {{"LANG", "ja_JP.ISO-8859-1"}}},
         }) {
        EXPECT_EQ(run_checker(folder, c.arguments, c.environment).standard_output, english)
            << testing::PrintToString(c.arguments) << " " << testing::PrintToString(c.environment);
    }
}

TEST(LanguagesProgram, JapaneseInTheLocalesCharacterSet) {
    const Folder folder;
    const std::string utf8 =
        run_checker(folder, {}, {{"LANG", UNINSTALLED_JAPANESE}}).standard_output;
    ASSERT_FALSE(ascii(utf8));
    EXPECT_EQ(run_checker(folder, {"--lang=ja"}, {{"LANG", "C.UTF-8"}}).standard_output, utf8);
    EXPECT_EQ(run_checker(folder, {}, {{"LC_MESSAGES", "ja_JP.UTF-8"}, {"LC_CTYPE", "C.UTF-8"}})
                  .standard_output,
              utf8);
    EXPECT_EQ(run_checker(folder, {}, {{"LC_ALL", "ja_JP.eucJP"}}).standard_output,
              converted(utf8, "UTF-8", "EUC-JP"));
    EXPECT_EQ(run_checker(folder, {}, {{"LC_ALL", "ja_JP.SJIS"}}).standard_output,
              converted(as_shift_jis_shows(utf8), "UTF-8", "SHIFT_JIS"));
}

TEST(LanguagesProgram, HelpAndInvocationErrorsInJapanese) {
    const Folder folder;
    const std::vector<std::pair<std::string, std::string>> japanese{{"LANG", UNINSTALLED_JAPANESE}};
    const std::string help = run_checker(folder, {"--help"}, japanese).standard_output;
    EXPECT_TRUE(help.starts_with("使い方：tervox-check")) << help;
    EXPECT_NE(help.find("--lang="), std::string::npos);
    const ProgramResult wrong = run_checker(folder, {"--bogus"}, japanese);
    EXPECT_EQ(wrong.exit_status, 3);
    EXPECT_EQ(wrong.standard_error,
              "tervox-check: オプション '--bogus' は認識できない\n詳しくは 'tervox-check --help' "
              "を実行すること。\n");
    const ProgramResult language = run_checker(folder, {"--lang=fr"}, {});
    EXPECT_EQ(language.exit_status, 3);
    EXPECT_NE(language.standard_error.find("no language 'fr'"), std::string::npos);
}

// --lang's help and error list the languages, English last, in the words
// of the language spoken.
TEST(LanguagesProgram, HelpAndErrorListTheLanguages) {
    const Folder folder;
    const std::vector<std::pair<std::string, std::string>> japanese{{"LANG", UNINSTALLED_JAPANESE}};
    const std::string english =
        "\n  --lang=LANG      speak LANG: ja (Japanese) or en (English); by default the\n";
    EXPECT_NE(run_checker(folder, {"--help"}, {}).standard_output.find(english), std::string::npos);
    const std::string in_japanese =
        "\n  --lang=言語      表示する言語を選ぶ。ja（日本語）または en（英語）。\n";
    EXPECT_NE(run_checker(folder, {"--help"}, japanese).standard_output.find(in_japanese),
              std::string::npos);
    EXPECT_EQ(run_checker(folder, {"--lang", "fr"}, {}).standard_error,
              "tervox-check: option '--lang': no language 'fr' (ja or en)\n"
              "Try 'tervox-check --help'.\n");
    EXPECT_EQ(run_checker(folder, {"--lang=EN"}, japanese).standard_error,
              "tervox-check: オプション '--lang' の言語 'EN' はない（ja または en）\n"
              "詳しくは 'tervox-check --help' を実行すること。\n");
}

// UTF-8 text as characters, for the regular expressions.
std::wstring wide(std::string_view text) {
    std::wstring out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        std::uint32_t code = length == 1 ? lead : lead & (0x7FU >> length);
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
            code = (code << 6U) | (static_cast<unsigned char>(text[i + k]) & 0x3FU);
        }
        out += static_cast<wchar_t>(code);
        i += length;
    }
    return out;
}

// Everything the checker says in Japanese over the collections (every
// example and hull, in one run, again with --working, and each alone with
// its picture; in JSON; from standard input; --fix's count; every
// explanation, --help, the option and file errors), in one text.
const std::string& said_in_japanese() {
    static const std::string said = [] {
        const Folder folder;
        std::vector<std::string> files;
        for (const char* collection : {"tests/hulls/correct", "tests/hulls/mistaken"}) {
            for (const auto& entry : std::filesystem::directory_iterator(SOURCE / collection)) {
                files.push_back(entry.path().string());
            }
        }
        for (const auto& entry : std::filesystem::directory_iterator(SOURCE / "examples")) {
            files.push_back((entry.path() / "tervox.dat").string());
        }
        std::sort(files.begin(), files.end());
        EXPECT_GT(files.size(), 35U);
        const std::vector<std::pair<std::string, std::string>> japanese{
            {"LANG", UNINSTALLED_JAPANESE}};
        std::vector<std::vector<std::string>> runs{files};
        runs.push_back(files);
        runs.back().insert(runs.back().begin(), "--working");
        for (const std::string& file : files) {
            runs.push_back({"--brief", "--svg", folder.dir.file("picture.svg"), file});
        }
        for (const check::FindingKind& kind : check::FINDINGS) {
            runs.push_back({"--explain=" + std::string(kind.name)});
        }
        for (const std::vector<std::string>& arguments :
             std::vector<std::vector<std::string>>{{"--help"},
                                                   {"--explain"},
                                                   {"--explain=kg-negativ"},
                                                   {"--bogus"},
                                                   {"--lang"},
                                                   {"--lang=fr"},
                                                   {"--disable=no-such-id"},
                                                   {"--disable=report-missing"},
                                                   {"--svg=a.svg", "tervox.dat", "tervox.dat"},
                                                   {"--svg=tervox.out", "tervox.dat"},
                                                   {"--curves=c.svg", "tervox.dat"},
                                                   {"--csv", "--json", "tervox.dat"},
                                                   {"--fix", "-"},
                                                   {"no-such-file.dat"},
                                                   {"."}}) {
            runs.push_back(arguments);
        }
        std::string text;
        for (const std::vector<std::string>& arguments : runs) {
            const ProgramResult result = run_checker(folder, arguments, japanese);
            text += result.standard_output + result.standard_error;
            for (const std::string& complaint : lines_of(result.standard_error)) {
                EXPECT_FALSE(ascii(complaint)) << "English left in: " << complaint;
            }
            if (arguments.size() == 4 && arguments[0] == "--brief") {
                // The picture's texts, without their markup.
                const std::regex markup("<[^>]*>");
                text += std::regex_replace(
                    testing_support::read_file(folder.dir.file("picture.svg")), markup, " ");
            }
        }
        // Standard input, and --fix's count of what it mended.
        RunOptions options;
        options.program = TERVOX_CHECK_PROGRAM;
        options.arguments = {"-"};
        options.environment = japanese;
        options.standard_input_path =
            (SOURCE / "tests/hulls/mistaken/kg-point-one-place-right.dat");
        text += testing_support::run_program(folder.dir.path(), options).standard_output;
        text += run_checker(folder, {"--fix", "tervox.dat"}, japanese).standard_error;
        return text;
    }();
    return said;
}

// A station's number never in brackets after a quantity, where it reads as
// the value; one term per quantity, as the report spells it; the beam
// always 水線幅; questions in the である style; no chain of colons; a blank
// between Japanese and a word or figure in ASCII.
TEST(LanguagesProgram, JapaneseKeepsOneTermPerQuantity) {
    const std::string& said = said_in_japanese();
    EXPECT_NE(said.find("オーヂネート"), std::string::npos);
    const std::wregex quantity_then_bracketed_number(
        L"(吃水|排水量|キール上重心高さ|オーヂネート間長さ|水線半幅|水線幅|シンプソン乗数|乗数|"
        L"水線面積|キール上浮心高さ|メタセンタ半径|メタセンタ高さ)（[-0-9.]");
    const std::wregex bare_breadth(L"(^|[^線半全])幅|[^水]線幅|[^線]半幅");
    const std::wregex run_together(
        L"[\u3040-\u30FF\u4E00-\u9FFF][A-Za-z0-9`]|[A-Za-z0-9`][\u3040-\u30FF\u4E00-\u9FFF]");
    for (const std::string& line : lines_of(said)) {
        if (line.starts_with("    tervox: ")) {
            continue; // tervox's own lines
        }
        SCOPED_TRACE(line);
        const std::wstring text = wide(line);
        for (const wchar_t* other : {L"喫水", L"オーディネート", L"ステーション", L"のでは？",
                                     L"のでは?", L"オーヂネート間隔", L"断面二次モーメント"}) {
            EXPECT_EQ(text.find(other), std::wstring::npos) << std::wstring(other).size();
        }
        for (std::size_t at = text.find(L"オーヂネート間"); at != std::wstring::npos;
             at = text.find(L"オーヂネート間", at + 1)) {
            EXPECT_EQ(text.substr(at, 9), L"オーヂネート間長さ");
        }
        EXPECT_FALSE(std::regex_search(text, quantity_then_bracketed_number));
        EXPECT_FALSE(std::regex_search(text, bare_breadth));
        EXPECT_FALSE(std::regex_search(text, run_together));
        EXPECT_LE(std::count(text.begin(), text.end(), L'：'), 1);
    }
}

// The Japanese manual pages as read: the lines a "\c" joins made one, the
// font changes and roff's escapes of the hyphen and the blank undone.
std::string manual_as_read(const std::string& page) {
    std::string text = testing_support::read_file(std::string(TERVOX_MANUALS) + "/ja/" + page);
    for (const auto& [escape, meant] :
         std::vector<std::pair<std::string, std::string>>{{"\\c\n", ""},
                                                          {"\\fB", ""},
                                                          {"\\fR", ""},
                                                          {"\\fI", ""},
                                                          {"\\fP", ""},
                                                          {"\\-", "-"},
                                                          {"\\ ", " "},
                                                          {"\\&", ""},
                                                          {"\\%", ""},
                                                          {"\\:", ""}}) {
        for (std::size_t at = text.find(escape); at != std::string::npos;
             at = text.find(escape, at)) {
            text.replace(at, escape.size(), meant);
            at += meant.size();
        }
    }
    return text;
}

// po/ja.po's texts, the page's among them, as the programs show them, a
// value in the place of each value's name.
std::string japanese_texts() {
    const std::string po = bytes_of(SOURCE / "po/ja.po");
    std::string texts;
    const std::regex quoted("^(msgstr )?\"(.*)\"$");
    for (const std::string& line : lines_of(po)) {
        std::smatch part;
        if (!line.starts_with("msgid") && std::regex_match(line, part, quoted)) {
            std::string text = part[2];
            for (std::size_t at = text.find('\\'); at != std::string::npos;
                 at = text.find('\\', at + 1)) {
                text.replace(at, 2, text[at + 1] == 'n' ? "\n" : text.substr(at + 1, 1));
            }
            // A value's name stands for a value.
            texts += std::regex_replace(text, std::regex("\\{[a-z_]+\\}"), "〇");
        }
        if (line.empty()) {
            texts += "\n";
        }
    }
    return texts;
}

// Everything in Japanese a user reads: the checker's outputs, the texts of
// po/ja.po (the page's too), both manual pages and README.ja.md.
std::vector<std::pair<std::string, std::string>> everything_in_japanese() {
    return {{"the checker's output", said_in_japanese()},
            {"po/ja.po", japanese_texts()},
            {"tervox(1)", manual_as_read("tervox.1")},
            {"tervox-check(1)", manual_as_read("tervox-check.1")},
            {"README.ja.md", bytes_of(SOURCE / "README.ja.md")}};
}

// One term for each thing, as a Japanese naval architect writes it, in one
// register; each form that must not stand, with the reason.
TEST(LanguagesProgram, JapaneseKeepsOneTermForEachThing) {
    struct Form {
        const wchar_t* pattern;
        const char* reason;
    };
    const std::vector<Form> forbidden{
        {L"注意", "the severity note is 注記"},
        {L"注釈", "columns 13 on are the コメント"},
        {L"[^、（]注記は 13|13 桁目以降の注記|注記の桁",
         "注記 is the severity: columns 13 on are the コメント"},
        {L"半オーヂネート", "the half stations are 中間オーヂネート"},
        {L"訂正", "a fix is 修正"},
        {L"止め|止ま[らりる]", "a finding is disabled (無効にする), never stopped"},
        {L"所見", "findings are 指摘"},
        {L"問題なし|件の問題|問題だけ|問題点|問題の一覧|その問題", "findings are 指摘, never 問題"},
        {L"ディレクトリ", "a folder is フォルダ"},
        {L"雛形", "the template is ひな形"},
        {L"慣性モーメント", "the waterplane's is the 二次モーメント"},
        {L"シンプソン則|シンプソンの法則|第一法則|第 1 則", "the rule is シンプソン第 1 法則"},
        {L"[0-9]-[0-9]+ ?桁", "a range of columns is written 1～12 桁"},
        {L"キールヨット", "the craft is the キール付きヨット"},
        {L"最も軽い吃水", "the draught is 最も浅い吃水"},
        {L"オフセット[^表]|オフセット$",
         "a station's offset is its 水線半幅; オフセット only for the table"},
        {L"絶対名|絶対フォルダ名|絶対ファイル名", "an absolute name is a 絶対パス"},
        {L"全幅", "全幅 is the breadth overall: a station's is 両舷の水線幅"},
        {L"です|でした|ます[。、）」]|ます$|ました|ません|ください", "one register: である"},
        {L"はずである。|はずだ", "a prediction is said, not guessed at"},
        {L"\\{[a-z_]+\\}", "a value's name left in the text"},
        {L"、\\.\\.\\.|\\.\\.\\.、|[0-9], [0-9]", "a list in Japanese is written with 、 and …"},
        {L"ID: ", "full-width punctuation in a Japanese sentence"},
    };
    for (const auto& [where, text] : everything_in_japanese()) {
        for (const std::string& line : lines_of(text)) {
            if (line.starts_with("    tervox: ") || ascii(line)) {
                continue; // tervox's own lines, and lines without Japanese
            }
            const std::wstring wide_line = wide(line);
            for (const Form& form : forbidden) {
                EXPECT_FALSE(std::regex_search(wide_line, std::wregex(form.pattern)))
                    << where << ": " << form.reason << ":\n"
                    << line;
            }
        }
    }
    // Each term stands where its thing is named.
    const std::string all = [] {
        std::string joined;
        for (const auto& [where, text] : everything_in_japanese()) {
            joined += text;
        }
        return joined;
    }();
    for (const char* term :
         {"注記", "コメント", "中間オーヂネート", "修正", "無効にする", "指摘", "キール付きヨット",
          "最も浅い吃水", "ひな形", "フォルダ", "二次モーメント", "シンプソン第 1 法則", "1～12 桁",
          "絶対パス", "オフセット表"}) {
        EXPECT_NE(all.find(term), std::string::npos) << term;
    }
}

// A warning names the height of the centre of gravity one way: KG, or the
// report's caption, never both in one finding's message and hint.
TEST(LanguagesProgram, JapaneseNamesKgOneWayInAFinding) {
    std::vector<std::string> arguments{"--json"};
    for (const char* collection : {"tests/hulls/correct", "tests/hulls/mistaken"}) {
        for (const auto& entry : std::filesystem::directory_iterator(SOURCE / collection)) {
            arguments.push_back(entry.path().string());
        }
    }
    const Folder folder;
    const nlohmann::json checked = nlohmann::json::parse(
        run_checker(folder, arguments, {{"LANG", UNINSTALLED_JAPANESE}}).standard_output);
    std::size_t named = 0;
    {
        for (const nlohmann::json& file : checked["files"]) {
            for (const nlohmann::json& problem : file["problems"]) {
                const std::string said =
                    problem["message"].get<std::string>() + problem["hint"].get<std::string>();
                const bool kg = said.find("KG") != std::string::npos;
                named += kg ? 1 : 0;
                EXPECT_FALSE(kg && said.find("キール上重心高さ") != std::string::npos) << said;
            }
        }
    }
    EXPECT_GT(named, 5U);
}

// The texts a Japanese reader found misleading, awkward or in English
// order, as they stood: none stands anywhere now.
TEST(LanguagesProgram, NoMendedJapaneseTextRemains) {
    const std::vector<std::string> mended{
        "行（{line} 行目）",
        "がそれらを数えている",
        "上向きにも下向きにも水線幅より大きい",
        "21 の整数オーヂネートのオフセットを 23 の欄に順に入力した",
        "に置いた 11 本の線図なら",
        "\n修正例：",
        "\n修正：なし。",
        "tervox の問題点・実行・結果・報告",
        "停止するはずである",
        "全幅を書いたのではないか",
        "満杯デバイス",
        "満杯のデバイス",
        "注記は 13 桁目から",
        "注釈です",
        "警告ではなく注意である",
        "最も軽い吃水のポンツーン",
        "海水のトン数",
        "指示は理解できず",
        "直立状態で安定です",
        "絶対名で示す",
        "絶対フォルダ名",
        "データファイルを説明し、実行を予測する",
        "最初の値：",
        "KG ではどの船にもない GM になる",
        "どの船にもならない",
        "どの船のものでもない",
        "3 乗でメタセンタ半径が変わる",
        "下がってまた上がることのないところでそうなっている",
        "修正は、原因を 1 つだけ挙げたときにその値を書く",
        "黙って誤った結果",
        "もっともありそうな説明による訂正",
        "曲線の上で順番どおりでない",
        "取ったときほど高い",
        "文字の片割れ",
        "安全な修正は修正、安全でない修正",
        "SVG ファイル図",
        "図は 図 の隣",
        "半分の 10 分の 1 の正しい船体",
        "日本語で表示します",
        "何も止まらない",
        "認識できないオプション",
        "1.5、4、2、…",
        "1, 0, 4, 2, 4, ..., 2, 4, 0, 1",
        "1-12 桁",
        "（近い ID: ",
    };
    for (const auto& [where, text] : everything_in_japanese()) {
        for (const std::string& old : mended) {
            EXPECT_EQ(text.find(old), std::string::npos) << where << ": " << old;
        }
    }
}

// Scripts read ids and named values, alike in both languages; only the
// sentences differ.
TEST(LanguagesProgram, JsonGivesTheSameNamedValuesInBothLanguages) {
    const Folder folder;
    const nlohmann::json en =
        nlohmann::json::parse(run_checker(folder, {"--json"}, {{"LANG", "C"}}).standard_output);
    const nlohmann::json ja = nlohmann::json::parse(
        run_checker(folder, {"--json"}, {{"LANG", UNINSTALLED_JAPANESE}}).standard_output);
    EXPECT_EQ(en["language"], "en");
    EXPECT_EQ(ja["language"], "ja");
    const nlohmann::json& en_problems = en["files"][0]["problems"];
    const nlohmann::json& ja_problems = ja["files"][0]["problems"];
    ASSERT_EQ(en_problems.size(), ja_problems.size());
    ASSERT_GE(en_problems.size(), 2U);
    for (std::size_t k = 0; k < en_problems.size(); ++k) {
        for (const char* same : {"id", "line", "column", "severity", "message_key", "values",
                                 "hint_key", "hint_values"}) {
            EXPECT_EQ(ja_problems[k][same], en_problems[k][same]) << same;
        }
        EXPECT_NE(ja_problems[k]["message"], en_problems[k]["message"]);
    }
    // The KG finding names its values for scripts.
    const auto kg = std::find_if(en_problems.begin(), en_problems.end(),
                                 [](const auto& p) { return p["id"] == "kg-out-of-scale"; });
    ASSERT_NE(kg, en_problems.end());
    EXPECT_EQ((*kg)["values"]["kg"], "56");
    EXPECT_EQ((*kg)["explanations"][0]["value"], "5.6");
}

} // namespace
