// SPDX-License-Identifier: MIT
// tervox-check knows a ship: no warning on any correct hull of the
// collection, and every mistake of the mistaken ones named by its finding
// at the line of the value at fault (tests/hulls/expected.txt). Findings
// are named by id, never by their text.
#include "check/check.hpp"
#include "check/fixes.hpp"
#include "check/plausibility/curve.hpp"
#include "support/temp_dir.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::filesystem::path HULLS = std::filesystem::path(TERVOX_SOURCE) / "tests/hulls";

std::string bytes_of(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

check::FileCheck checked(const std::filesystem::path& path) {
    return check::check_file(bytes_of(path),
                             check::writable_folder("/hulls", '/', recio::StatusWidth::low_byte));
}

std::string listed(const check::FileCheck& check) {
    std::string list;
    for (const check::Problem& p : check.problems) {
        list += std::to_string(p.line) + ": [" + std::string(check::finding_kind(p.id).name) +
                "] " + check::render(p.message, check::Language::en) + "\n";
    }
    return list;
}

std::vector<const check::Problem*> warnings_of(const check::FileCheck& check) {
    std::vector<const check::Problem*> warnings;
    for (const check::Problem& p : check.problems) {
        if (p.level() == check::Level::warning) {
            warnings.push_back(&p);
        }
    }
    return warnings;
}

// A warning on a correct hull is a defect: a GM is a safety figure, and a
// checker that cries wolf is not read. Notes (a demihull's negative GM) are
// allowed.
TEST(HullCollection, CorrectHullsGetNoWarning) {
    std::size_t hulls = 0;
    for (const auto& entry : std::filesystem::directory_iterator(HULLS / "correct")) {
        SCOPED_TRACE(entry.path().filename().string());
        const check::FileCheck check = checked(entry.path());
        EXPECT_FALSE(check.has(check::Level::warning) || check.has(check::Level::error))
            << listed(check);
        EXPECT_TRUE(check.hull.has_value());
        ++hulls;
    }
    EXPECT_GE(hulls, 12u);
}

TEST(HullCollection, EveryMistakeIsNamedAtTheLineOfTheValueAtFault) {
    std::ifstream expected(HULLS / "expected.txt");
    std::string name;
    std::string id;
    std::size_t line = 0;
    std::size_t mistakes = 0;
    while (expected >> std::ws && expected.peek() == '#') {
        std::string comment;
        std::getline(expected, comment);
    }
    while (expected >> name >> id >> line) {
        SCOPED_TRACE(name);
        const std::optional<check::FindingId> finding = check::finding_named(id);
        ASSERT_TRUE(finding.has_value()) << id;
        const check::FileCheck check = checked(HULLS / "mistaken" / (name + ".dat"));
        // At its line, or among the explanations the warning names beside
        // the likeliest where the figures cannot tell them apart.
        const bool found =
            std::any_of(check.problems.begin(), check.problems.end(), [&](const check::Problem& p) {
                return p.id == *finding && p.level() == check::Level::warning &&
                       (p.line == line ||
                        std::any_of(p.explanations.begin(), p.explanations.end(),
                                    [&](const check::Explanation& e) { return e.line == line; }));
            });
        EXPECT_TRUE(found) << listed(check);
        ++mistakes;
    }
    EXPECT_GE(mistakes, 20u);
}

// Correct hulls of craft no ordinary ship resembles get one note naming
// their family, at the value that makes them unusual, and nothing else;
// the same craft with a mistake no family explains keep their warning
// (expected.txt).
TEST(HullCollection, UnusualCraftGetOneNoteNamingTheirFamily) {
    const struct {
        const char* hull;
        const char* note;
        std::size_t line;
    } cases[] = {
        {"swath-strut", "wider-below-waterline", 4},
        {"surfaced-submarine", "wider-below-waterline", 4},
        {"semi-submersible-columns", "wider-below-waterline", 4},
        {"keel-yacht-draught-to-keel", "keel-draught", 2},
        {"trimaran-float", "kg-of-whole-ship", 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hull);
        const check::FileCheck check = checked(HULLS / "correct" / (std::string(c.hull) + ".dat"));
        ASSERT_EQ(check.problems.size(), 1u) << listed(check);
        const check::Problem& note = check.problems.front();
        EXPECT_EQ(check::finding_kind(note.id).name, c.note);
        EXPECT_EQ(note.level(), check::Level::note);
        EXPECT_EQ(note.line, c.line);
    }
}

// A keel yacht whose KG is mistaken keeps the note on its keel's draught:
// its family is judged without the KG the KG's finding blames (or with the
// KG its slip undone gives), so the one mistake gives the one warning and
// no volume finding beside it; a blank KG is named as well.
TEST(HullCollection, AKeelYachtWithAMistakenKgKeepsItsNote) {
    const std::string yacht = bytes_of(HULLS / "correct/keel-yacht-draught-to-keel.dat");
    const check::Folder folder =
        check::writable_folder("/hulls", '/', recio::StatusWidth::low_byte);
    const struct {
        const char* kg;
        const char* found;
    } cases[] = {
        {"        -1.6", "keel-draught@2 kg-negative@6 "},
        {"        16.0", "keel-draught@2 kg-out-of-scale@6 "},
        {"", "keel-draught@2 kg-of-no-craft@6 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kg);
        std::string data = yacht;
        const std::size_t kg_value = data.find("KG (m)\n") + 7;
        data.replace(kg_value, data.find('\n', kg_value) - kg_value, c.kg);
        std::string list;
        for (const check::Problem& p : check::check_file(data, folder).problems) {
            list +=
                std::string(check::finding_kind(p.id).name) + "@" + std::to_string(p.line) + " ";
        }
        EXPECT_EQ(list, c.found);
    }
}

// The ship as a whole where the digits cannot give the value meant, or
// where a unit slip makes a hull like a shorter craft: the displacement of
// a lighter loading condition is named at the displacement without a value
// (no draught or offsets blamed), and a multihull float's spacing in feet
// is named as feet, not as the length given as the spacing.
TEST(HullCollection, TheShipAsAWholeNamesTheCauseTheFiguresShow) {
    const check::Folder folder =
        check::writable_folder("/hulls", '/', recio::StatusWidth::low_byte);
    const struct {
        const char* hull;
        std::size_t line;
        const char* value;
        const char* found;
        const char* meant; // the value the likeliest explanation gives (none: "")
    } cases[] = {
        {"coaster", 4, "      1540.7", "volume-too-small@4 ", ""},
        {"trimaran-float", 8, "       4.921", "kg-of-whole-ship@6 spacing-as-length@8 ", "1.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hull);
        std::string data = bytes_of(HULLS / "correct" / (std::string(c.hull) + ".dat"));
        std::size_t at = 0;
        for (std::size_t line = 1; line < c.line; ++line) {
            at = data.find('\n', at) + 1;
        }
        data.replace(at, data.find('\n', at) - at, c.value);
        const check::FileCheck check = check::check_file(data, folder);
        std::string list;
        const check::Problem* warning = nullptr;
        for (const check::Problem& p : check.problems) {
            list +=
                std::string(check::finding_kind(p.id).name) + "@" + std::to_string(p.line) + " ";
            if (p.level() == check::Level::warning) {
                warning = &p;
            }
        }
        EXPECT_EQ(list, c.found);
        ASSERT_NE(warning, nullptr);
        // Named first, at the value's line: the displacement with no value
        // to write (and nothing mended), the spacing in feet as metres.
        ASSERT_FALSE(warning->explanations.empty());
        EXPECT_EQ(warning->explanations.front().line, c.line);
        EXPECT_EQ(warning->explanations.front().value, c.meant);
        EXPECT_EQ(warning->fix.has_value(), *c.meant != '\0');
    }
}

// A finding switched off for the invocation, in the whole file, or at one
// value by a directive in its comment columns; a directive that names no
// finding is a finding itself.
TEST(HullCollection, FindingsAreSwitchedOffByIdOptionOrDirective) {
    const std::string mistaken = bytes_of(HULLS / "mistaken/kg-point-one-place-right.dat");
    const check::Folder folder =
        check::writable_folder("/hulls", '/', recio::StatusWidth::low_byte);
    const auto ids = [](const check::FileCheck& check) {
        std::string list;
        for (const check::Problem& p : check.problems) {
            list +=
                std::string(check::finding_kind(p.id).name) + "@" + std::to_string(p.line) + " ";
        }
        return list;
    };
    EXPECT_EQ(ids(check::check_file(mistaken, folder)), "kg-out-of-scale@6 ");
    check::CheckSettings settings;
    settings.disabled.insert(check::FindingId::kg_out_of_scale);
    EXPECT_EQ(ids(check::check_file(mistaken, folder, settings)), "");

    const auto with_comment = [&](const std::string& comment) {
        std::string data = mistaken;
        const std::size_t kg_line_end = data.find('\n', data.find("KG (m)\n") + 7);
        data.insert(kg_line_end, comment);
        return check::check_file(data, folder);
    };
    EXPECT_EQ(ids(with_comment("  tervox-check: disable=kg-out-of-scale")), "");
    EXPECT_EQ(ids(with_comment(" tervox-check: disable-file=negative-gm,kg-out-of-scale")), "");
    EXPECT_EQ(ids(with_comment(" tervox-check: disable=no-such-id")),
              "kg-out-of-scale@6 unknown-directive@6 ");
}

// The manuals, English and Japanese, list every finding's id under
// FINDINGS (指摘), each once, and no id that the catalog lacks.
TEST(FindingCatalog, TheManualsListEveryIdAndNoOther) {
    std::vector<std::string> catalog;
    for (const check::FindingKind& kind : check::FINDINGS) {
        catalog.emplace_back(kind.name);
    }
    for (const auto& [page, section] : {std::pair{"man/tervox-check.1.in", ".SH FINDINGS"},
                                        std::pair{"man/ja/tervox-check.1.in", ".SH 指摘"}}) {
        std::ifstream manual(std::filesystem::path(TERVOX_SOURCE) / page);
        std::string line;
        bool in_findings = false;
        std::vector<std::string> listed_ids;
        std::string previous;
        while (std::getline(manual, line)) {
            if (line.rfind(".SH ", 0) == 0) {
                in_findings = line == section;
            } else if (in_findings && previous == ".TP" && line.rfind(".B ", 0) == 0) {
                listed_ids.push_back(line.substr(3));
            }
            previous = line;
        }
        EXPECT_EQ(listed_ids, catalog) << page;
    }
}

// A correct hull of the collection with the values of some lines written
// otherwise: {line, text}.
std::string hull_with(const std::string& hull,
                      const std::vector<std::pair<std::size_t, std::string>>& changes) {
    std::istringstream in(bytes_of(HULLS / "correct" / (hull + ".dat")));
    std::string out;
    std::string line;
    for (std::size_t number = 1; std::getline(in, line); ++number) {
        for (const auto& [at, text] : changes) {
            if (at == number) {
                line = std::string(12 - std::min<std::size_t>(12, text.size()), ' ') + text;
            }
        }
        out += line + "\n";
    }
    return out;
}

std::string coaster_with(const std::vector<std::pair<std::size_t, std::string>>& changes) {
    return hull_with("coaster", changes);
}

// Every half-breadth of the coaster (lines 11 to 55) times factor, written
// with three decimals.
std::vector<std::pair<std::size_t, std::string>> coaster_offsets_times(double factor) {
    std::istringstream in(bytes_of(HULLS / "correct/coaster.dat"));
    std::vector<std::pair<std::size_t, std::string>> changes;
    std::string line;
    for (std::size_t number = 1; std::getline(in, line); ++number) {
        if (number >= 11 && number <= 55 && number % 2 == 1) {
            std::ostringstream text;
            text.setf(std::ios::fixed);
            text.precision(3);
            text << std::stod(line) * factor;
            changes.emplace_back(number, text.str());
        }
    }
    return changes;
}

// The issue's examples of one mistake giving one finding, and of two
// mistakes found each at its own line: {what, changes, the warnings expected
// as id and line, the line whose value the first warning's fix writes}.
struct OneFindingCase {
    const char* name;
    std::vector<std::pair<std::size_t, std::string>> changes;
    std::vector<std::pair<const char*, std::size_t>> warnings;
};

TEST(HullJudgement, OneMistakeGivesOneFindingAtItsLine) {
    const std::vector<OneFindingCase> cases{
        // A 66 among 6.6s: the curve's finding alone, not also a beam of 132
        // or a volume too small.
        {"a 66 among 6.6s", {{31, "66."}}, {{"half-breadth-off-curve", 31}}},
        // A sign slip elsewhere does not hide a decimal slip.
        {"a negative half-breadth and a decimal slip",
         {{17, "-4.411"}, {35, "66."}},
         {{"negative-half-breadth", 17}, {"half-breadth-off-curve", 35}}},
        // A tenth near the bow is blamed on its own station.
        {"a tenth near the bow", {{49, "0.2887"}}, {{"half-breadth-off-curve", 49}}},
        // The spacing a point off is not taken for the length.
        {"the spacing a point off", {{8, "44."}}, {{"spacing-as-length", 8}}},
        // The draught a point off, not the displacement ten times too small.
        {"the draught a point off", {{2, "55."}}, {{"draught-out-of-scale", 2}}},
        // Two places off: beyond a limit no craft crosses, a warning, not a
        // note on the unusual craft the figures come nearest (a strut, a
        // float with the whole ship's KG), nor the draught and KG swapped.
        {"the spacing two places off", {{8, "440."}}, {{"spacing-as-length", 8}}},
        {"KG two places off", {{6, "560."}}, {{"kg-out-of-scale", 6}}},
        {"the draught two places off", {{2, "0.055"}}, {{"draught-out-of-scale", 2}}},
    };
    const check::Folder folder =
        check::writable_folder("/hulls", '/', recio::StatusWidth::low_byte);
    for (const OneFindingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const check::FileCheck check = check::check_file(coaster_with(c.changes), folder);
        std::vector<std::pair<std::string, std::size_t>> got;
        for (const check::Problem& p : check.problems) {
            if (p.level() == check::Level::warning) {
                got.emplace_back(std::string(check::finding_kind(p.id).name), p.line);
            }
        }
        std::vector<std::pair<std::string, std::size_t>> expected;
        for (const auto& [id, line] : c.warnings) {
            expected.emplace_back(id, line);
        }
        EXPECT_EQ(got, expected) << listed(check);
    }
}

// A whole table in another unit or of full breadths: one warning at a
// line (the results the report cannot show are said beside it, without a
// line), whose unsafe fix gives back the half-breadths meant (centimetres
// are not called millimetres).
TEST(HullJudgement, EveryHalfBreadthInAnotherUnitIsMendedAsMeant) {
    const check::Folder folder =
        check::writable_folder("/hulls", '/', recio::StatusWidth::low_byte);
    const std::string meant = coaster_with({});
    const check::FileCheck right = check::check_file(meant, folder);
    for (const double factor : {100.0, 1000.0, 2.0}) {
        SCOPED_TRACE(factor);
        const std::string bytes = coaster_with(coaster_offsets_times(factor));
        const check::FileCheck check = check::check_file(bytes, folder);
        std::size_t warnings = 0;
        for (const check::Problem& p : check.problems) {
            if (p.level() == check::Level::warning && p.line != 0) {
                ++warnings;
            }
        }
        EXPECT_EQ(warnings, 1u) << listed(check);
        const check::FixedFile mended = check::fix_file(bytes, folder, {}, true);
        const check::FileCheck after = check::check_file(mended.bytes, folder);
        ASSERT_TRUE(after.results && right.results);
        EXPECT_FLOAT_EQ(after.results->waterplane_area, right.results->waterplane_area);
        EXPECT_FALSE(after.has(check::Level::warning)) << listed(after);
    }
}

} // namespace

// The explanations a finding of the ship weighs, each with its line, the
// value it gives and its rank: the displacement ten times too small first,
// as 4401.9.
TEST(HullJudgement, ExplanationsHaveTheirLineValueAndRank) {
    const check::Folder folder =
        check::writable_folder("/hulls", '/', recio::StatusWidth::low_byte);
    const check::FileCheck check = check::check_file(coaster_with({{4, "440.19"}}), folder);
    const auto weighed =
        std::find_if(check.problems.begin(), check.problems.end(),
                     [](const check::Problem& p) { return !p.explanations.empty(); });
    ASSERT_NE(weighed, check.problems.end()) << listed(check);
    EXPECT_EQ(weighed->line, 4u);
    EXPECT_EQ(weighed->explanations.front().line, 4u);
    EXPECT_EQ(weighed->explanations.front().value, "4401.9");
    for (std::size_t k = 0; k < weighed->explanations.size(); ++k) {
        EXPECT_EQ(weighed->explanations[k].rank, k + 1);
    }
}

// A slip of KG that shows only in GM: one warning at the line of the value
// to correct, its likeliest explanation first with the value meant, and
// an unsafe fix that gives back the GM of the hull as meant.
TEST(HullJudgement, KgSlipsAreMendedAsMeant) {
    const check::Folder folder =
        check::writable_folder("/hulls", '/', recio::StatusWidth::low_byte);
    const struct {
        const char* mistaken;
        const char* meant;
        std::size_t line;
        const char* value;
    } cases[] = {
        {"kg-in-feet", "container-ship", 6, "16.0"},
        {"kg-from-the-waterline", "container-ship", 6, "16.0"},
        {"container-ship-draught-and-kg-swapped", "container-ship", 2, "12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mistaken);
        const std::string bytes = bytes_of(HULLS / "mistaken" / (std::string(c.mistaken) + ".dat"));
        const check::FileCheck check = check::check_file(bytes, folder);
        const std::vector<const check::Problem*> warnings = warnings_of(check);
        ASSERT_EQ(warnings.size(), 1u) << listed(check);
        EXPECT_EQ(warnings[0]->id, check::FindingId::kg_of_no_craft);
        EXPECT_EQ(warnings[0]->line, c.line);
        ASSERT_FALSE(warnings[0]->explanations.empty());
        EXPECT_EQ(warnings[0]->explanations.front().line, c.line);
        EXPECT_EQ(warnings[0]->explanations.front().value, c.value);
        EXPECT_EQ(warnings[0]->explanations.front().rank, 1u);

        const check::FileCheck after =
            check::check_file(check::fix_file(bytes, folder, {}, true).bytes, folder);
        const check::FileCheck right = checked(HULLS / "correct" / (std::string(c.meant) + ".dat"));
        ASSERT_TRUE(after.results && right.results);
        EXPECT_FLOAT_EQ(after.results->gm, right.results->gm);
        EXPECT_FALSE(after.has(check::Level::warning)) << listed(after);
    }
}

// KG in feet over a float or a strut, whose KG (the whole ship's) is high
// over its own beam: out of scale, and mended by the feet undone, not by a
// decimal point moved.
TEST(HullJudgement, KgInFeetOutOfScaleIsMendedAsFeet) {
    const check::Folder folder =
        check::writable_folder("/hulls", '/', recio::StatusWidth::low_byte);
    for (const char* craft : {"trimaran-float", "swath-strut"}) {
        SCOPED_TRACE(craft);
        const std::string bytes =
            bytes_of(HULLS / "mistaken" / ("kg-in-feet-on-a-" + std::string(craft) + ".dat"));
        const check::FileCheck check = check::check_file(bytes, folder);
        const std::vector<const check::Problem*> warnings = warnings_of(check);
        ASSERT_EQ(warnings.size(), 1u) << listed(check);
        EXPECT_EQ(warnings[0]->id, check::FindingId::kg_out_of_scale);
        EXPECT_EQ(warnings[0]->line, 6u);
        const check::FileCheck after =
            check::check_file(check::fix_file(bytes, folder, {}, true).bytes, folder);
        const check::FileCheck right = checked(HULLS / "correct" / (std::string(craft) + ".dat"));
        ASSERT_TRUE(after.results && right.results);
        EXPECT_NEAR(after.results->gm, right.results->gm, 0.01);
        EXPECT_FALSE(after.has(check::Level::warning)) << listed(after);
        // A note on the hull as meant says that its KG is not the one
        // written; on the hull as written, it names the KG as it stands.
        for (const auto& [hull, note] : {std::pair{&check, check::Text::kg_of_whole_ship_meant},
                                         std::pair{&right, check::Text::kg_of_whole_ship}}) {
            for (const check::Problem& p : hull->problems) {
                if (p.id == check::FindingId::kg_of_whole_ship) {
                    EXPECT_EQ(p.message.text, note) << listed(*hull);
                }
            }
        }
    }
    const check::FileCheck feet =
        check::check_file(bytes_of(HULLS / "mistaken/kg-in-feet-on-a-trimaran-float.dat"), folder);
    EXPECT_TRUE(feet.has(check::Level::note)) << listed(feet);
}

// A blank KG reads 0: a warning at its line without a value to suggest.
TEST(HullJudgement, ABlankKgIsNamedWithoutAGuess) {
    const check::FileCheck check = checked(HULLS / "mistaken/kg-blank.dat");
    ASSERT_EQ(check.problems.size(), 1u) << listed(check);
    EXPECT_EQ(check.problems[0].id, check::FindingId::kg_of_no_craft);
    EXPECT_EQ(check.problems[0].line, 6u);
    EXPECT_FALSE(check.problems[0].fix.has_value());
    EXPECT_TRUE(check.problems[0].explanations.empty());
}

// A hull that no single slip makes a craft's is warned of without a guess
// only where it crosses a limit no hull crosses (a displacement more than
// the waterplane times the draught holds); a craft within every such limit
// that is unlike the population's families (a lifeboat) is left alone.
TEST(HullJudgement, AHullNoSlipExplainsIsWarnedOfOnlyBeyondAHullsLimits) {
    const check::FileCheck beyond = checked(HULLS / "mistaken/more-than-the-hull-can-float.dat");
    const std::vector<const check::Problem*> warnings = warnings_of(beyond);
    ASSERT_EQ(warnings.size(), 1u) << listed(beyond);
    EXPECT_EQ(warnings[0]->id, check::FindingId::cannot_float);
    EXPECT_EQ(warnings[0]->line, 4u);
    EXPECT_TRUE(warnings[0]->weighed);
    EXPECT_TRUE(warnings[0]->explanations.empty());
    EXPECT_FALSE(warnings[0]->fix.has_value());

    const check::FileCheck lifeboat = checked(HULLS / "correct/lifeboat.dat");
    EXPECT_TRUE(lifeboat.problems.empty()) << listed(lifeboat);
}

// Mistakes the judgement cannot tell apart are named side by side in one
// warning, each with its line and value, and nothing is mended: a
// displacement in kN and one ten times too large give hulls 2 % apart; a
// lifeboat's station 2 written a tenth (0.0202 for 0.202) reads as well as
// stations 1 1/2 and 2 swapped.
TEST(HullJudgement, WhatCannotBeToldApartIsNamedTogether) {
    const check::Folder folder =
        check::writable_folder("/hulls", '/', recio::StatusWidth::low_byte);
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::pair<std::size_t, std::string>> named; // line and value, sorted
    } cases[] = {
        {"the displacement in kN",
         bytes_of(HULLS / "mistaken/displacement-in-kilonewtons.dat"),
         {{4, "4318.3"}, {4, "4402"}}},
        {"a lifeboat's station 2 a tenth",
         hull_with("lifeboat", {{15, "0.0202"}}),
         {{15, "0.102"}, {15, "0.202"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const check::FileCheck check = check::check_file(c.bytes, folder);
        const std::vector<const check::Problem*> warnings = warnings_of(check);
        ASSERT_EQ(warnings.size(), 1u) << listed(check);
        std::vector<std::pair<std::size_t, std::string>> named;
        for (const check::Explanation& e : warnings[0]->explanations) {
            named.emplace_back(e.line, e.value);
        }
        std::sort(named.begin(), named.end());
        EXPECT_EQ(named, c.named);
        EXPECT_FALSE(warnings[0]->fix.has_value());
    }
}

// The value expected at a station from its neighbours: the straight line
// between them either way, and at an end either the line on from the next
// two (which a steep run takes below 0, where the fair curve stops at 0) or
// the next station's own value.
TEST(HullJudgement, TheValueExpectedAtAStationFollowsItsNeighbours) {
    using check::plausibility::AtAnEnd;
    using check::plausibility::expected_at;
    constexpr std::size_t LAST = hydro::STATIONS - 1;
    check::plausibility::Waterline ramp{};
    for (std::size_t k = 0; k < hydro::STATIONS; ++k) {
        ramp[k] = 1.0 + 0.25 * hydro::STATION_POSITIONS[k];
    }
    for (std::size_t k = 0; k < hydro::STATIONS; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(expected_at(ramp, k), ramp[k], 1e-12);
        if (k != 0 && k != LAST) {
            EXPECT_EQ(expected_at(ramp, k, AtAnEnd::next_station), expected_at(ramp, k));
        }
    }
    EXPECT_EQ(expected_at(ramp, 0, AtAnEnd::next_station), ramp[1]);
    EXPECT_EQ(expected_at(ramp, LAST, AtAnEnd::next_station), ramp[LAST - 1]);

    check::plausibility::Waterline steep = ramp;
    steep[0] = 0.0;
    steep[1] = 0.2;
    steep[2] = 2.0;
    EXPECT_DOUBLE_EQ(expected_at(steep, 0), -1.6);
    EXPECT_EQ(check::plausibility::fair_at(steep, 0), 0.0);
    EXPECT_EQ(expected_at(steep, 0, AtAnEnd::next_station), 0.2);
}
