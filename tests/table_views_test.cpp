// SPDX-License-Identifier: MIT
// tervox-check's views over several files and the marks of its waterplane:
// the CSV's rows by draught, as a spreadsheet reads them; the hydrostatic
// curves drawn at the files' draughts with the figures the JSON gives; and
// station 11 and the centre of flotation where they stand on the picture.
#include "support/data_files.hpp"
#include "support/program.hpp"
#include "support/temp_dir.hpp"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace testing_support;

// The checker in `folder`, on a terminal that shows UTF-8.
ProgramResult check_in(const std::string& folder, std::vector<std::string> arguments) {
    RunOptions options;
    options.program = TERVOX_CHECK_PROGRAM;
    options.arguments = std::move(arguments);
    options.environment = {{"LC_ALL", "C.UTF-8"}};
    return run_program(folder, options);
}

// The rows of a CSV as RFC 4180 reads them: quoted fields may hold commas,
// doubled quotes and line ends; every row ends in CR LF.
std::vector<std::vector<std::string>> csv_rows(const std::string& text) {
    std::vector<std::vector<std::string>> rows(1);
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().push_back(field);
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            rows.back().push_back(field);
            field.clear();
            rows.emplace_back();
            ++i;
        } else {
            field += c;
        }
    }
    EXPECT_TRUE(rows.back().empty() && field.empty()) << "the last row is not ended";
    rows.pop_back();
    return rows;
}

// The box hull at draught `t`, its displacement that of a box 100 by 10 m.
std::string box_at(const std::string& t, const std::string& displacement) {
    HullData data = box_hull_data();
    data.particulars[0] = t;
    data.particulars[1] = displacement;
    return data_file(data);
}

// --- CSV -------------------------------------------------------------------------

// The examples given out of order make one table sorted by draught: equal
// draughts (box hull and Wigley, both 4) in the order given, a file that
// cannot be read last with its name alone, the figures that cannot be
// formed (the template's zero draught) as empty cells.
TEST(Csv, SortsTheExamplesByDraught) {
    const ProgramResult result =
        check_in(TERVOX_EXAMPLES,
                 {"--data-only", "--csv", "wigley/tervox.dat", "missing.dat", "template/tervox.dat",
                  "box-hull/tervox.dat", "naval-architect/tervox.dat", "all-ones/tervox.dat",
                  "lines-plan/tervox.dat"});
    EXPECT_EQ(result.exit_status, 3); // the missing file, as the text says
    EXPECT_EQ(result.standard_error, "tervox-check: missing.dat: No such file or directory\n");
    EXPECT_EQ(result.standard_output,
              read_file(std::string(TERVOX_SOURCE) + "/tests/csv/examples.expected"));
}

// A file's name with a comma, a quote or a line end is quoted, its quotes
// doubled, and reads back whole; every row has the header's cells.
TEST(Csv, QuotesNamesASpreadsheetWouldSplit) {
    TempDir dir;
    const std::vector<std::string> names = {"plain.dat", "a,b.dat", "say \"hi\".dat",
                                            "two\nlines.dat", "\"\".dat"};
    for (const std::string& name : names) {
        write_file(dir.file(name), box_at("4.0", "4100.0"));
    }
    std::vector<std::string> arguments = {"--data-only", "--csv"};
    arguments.insert(arguments.end(), names.begin(), names.end());
    const ProgramResult result = check_in(dir.path(), arguments);
    EXPECT_EQ(result.exit_status, 0) << result.standard_error;
    const std::vector<std::vector<std::string>> rows = csv_rows(result.standard_output);
    ASSERT_EQ(rows.size(), names.size() + 1);
    EXPECT_EQ(rows[0][0], "file");
    for (std::size_t k = 0; k < names.size(); ++k) {
        EXPECT_EQ(rows[k + 1][0], names[k]);
        EXPECT_EQ(rows[k + 1].size(), rows[0].size());
        EXPECT_EQ(rows[k + 1][1], "4"); // the draught
    }
    EXPECT_NE(result.standard_output.find("\r\n\"a,b.dat\",4,"), std::string::npos);
    EXPECT_NE(result.standard_output.find("\r\n\"say \"\"hi\"\".dat\",4,"), std::string::npos);
}

// The CSV is the whole of standard output: with --json or --brief it is a
// usage error, and nothing is checked or written.
TEST(Csv, StandsAloneOnStandardOutput) {
    TempDir dir;
    write_file(dir.file("hull.dat"), box_at("4.0", "4100.0"));
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"--csv", "--json", "hull.dat"},
                                               {"--brief", "--csv", "hull.dat"},
                                               {"-q", "--csv", "hull.dat"}}) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        const ProgramResult result = check_in(dir.path(), arguments);
        EXPECT_EQ(result.exit_status, 3);
        EXPECT_EQ(result.standard_output, "");
        EXPECT_NE(result.standard_error.find("'--csv' and '--"), std::string::npos)
            << result.standard_error;
    }
}

// --- The hydrostatic curves ---------------------------------------------------------

// An SVG document's elements, depth first, with their attributes.
struct Element {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::string text;  // its text, children's included
    std::string group; // the id of the nearest group around it with one
};

std::vector<Element> elements_of(const std::string& svg) {
    xmlDoc* document = xmlReadMemory(svg.data(), static_cast<int>(svg.size()), "picture.svg",
                                     nullptr, XML_PARSE_NONET);
    EXPECT_NE(document, nullptr) << "not well-formed";
    std::vector<Element> elements;
    if (document == nullptr) {
        return elements;
    }
    std::vector<std::pair<xmlNode*, std::string>> nodes{{xmlDocGetRootElement(document), ""}};
    while (!nodes.empty()) {
        auto [node, group] = nodes.back();
        nodes.pop_back();
        if (node->type != XML_ELEMENT_NODE) {
            continue;
        }
        Element element;
        element.name = reinterpret_cast<const char*>(node->name);
        for (xmlAttr* a = node->properties; a != nullptr; a = a->next) {
            xmlChar* value = xmlNodeGetContent(a->children);
            element.attributes[reinterpret_cast<const char*>(a->name)] =
                reinterpret_cast<char*>(value);
            xmlFree(value);
        }
        xmlChar* text = xmlNodeGetContent(node);
        element.text = reinterpret_cast<char*>(text);
        xmlFree(text);
        element.group = group;
        if (element.name == "g" && element.attributes.count("id") != 0) {
            group = element.attributes["id"];
        }
        for (xmlNode* child = node->last; child != nullptr; child = child->prev) {
            nodes.emplace_back(child, group);
        }
        elements.push_back(std::move(element));
    }
    xmlFreeDoc(document);
    return elements;
}

// Five draughts of a box, given out of order: each of the eight curves is
// a group with its unit in its label and a point at each file's draught,
// holding the figure the JSON gives for that file.
TEST(Curves, DrawEachFigureAtTheFilesDraughts) {
    TempDir dir;
    const std::vector<std::pair<std::string, std::string>> draughts = {{"3.0", "3075.0"},
                                                                       {"1.0", "1025.0"},
                                                                       {"5.0", "5125.0"},
                                                                       {"2.0", "2050.0"},
                                                                       {"4.0", "4100.0"}};
    std::vector<std::string> files;
    for (const auto& [t, displacement] : draughts) {
        files.push_back("box-" + t + ".dat");
        write_file(dir.file(files.back()), box_at(t, displacement));
    }
    std::vector<std::string> arguments = {"--data-only", "--json", "--curves=curves.svg"};
    arguments.insert(arguments.end(), files.begin(), files.end());
    const ProgramResult result = check_in(dir.path(), arguments);
    EXPECT_EQ(result.exit_status, 0) << result.standard_error;
    const nlohmann::json json = nlohmann::json::parse(result.standard_output);

    // What each curve shows of a file, as the JSON holds it.
    const std::map<std::string, std::string> units = {{"displacement", "(t)"},
                                                      {"waterplane_area", "(m^2)"},
                                                      {"tpc", "(t/cm)"},
                                                      {"kb", "(m)"},
                                                      {"km", "(m)"},
                                                      {"bm", "(m)"},
                                                      {"lcf_from_station_1", "(m)"},
                                                      {"mct_1cm", "(t m/cm)"}};
    const auto figure = [&](const nlohmann::json& file, const std::string& curve) -> double {
        if (curve == "displacement") {
            return file["values"][1]["value"];
        }
        if (curve == "waterplane_area" || curve == "kb" || curve == "bm") {
            return file["results"][curve]["value"];
        }
        return file["particulars"][curve];
    };

    std::map<std::string, std::set<std::pair<double, double>>> drawn;
    std::map<std::string, std::string> labels;
    for (const Element& e : elements_of(read_file(dir.file("curves.svg")))) {
        if (!e.group.starts_with("curve-")) {
            continue;
        }
        const std::string curve = e.group.substr(6);
        if (e.name == "circle") {
            drawn[curve].emplace(std::stod(e.attributes.at("data-draught")),
                                 std::stod(e.attributes.at("data-value")));
        } else if (e.name == "text" && e.attributes.count("class") != 0) {
            labels[curve] = e.text;
        }
    }
    ASSERT_EQ(drawn.size(), units.size());
    for (const auto& [curve, unit] : units) {
        SCOPED_TRACE(curve);
        EXPECT_TRUE(labels[curve].ends_with(" " + unit)) << labels[curve];
        std::set<std::pair<double, double>> expected;
        for (const nlohmann::json& file : json["files"]) {
            expected.emplace(file["values"][0]["value"], figure(file, curve));
        }
        EXPECT_EQ(drawn[curve], expected);
    }
    // The box's KB is half its draught.
    EXPECT_EQ(drawn["kb"].begin()->second, 0.5);
    EXPECT_EQ(drawn["kb"].rbegin()->second, 2.5);
}

// Fewer than two files with a draught and results: said, and no picture;
// a picture's name that would land on an input is refused before anything.
TEST(Curves, NeedTwoDraughtsAndNeverLandOnAnInput) {
    TempDir dir;
    write_file(dir.file("hull.dat"), box_at("4.0", "4100.0"));
    write_file(dir.file("unread.dat"), box_at("4.0x", "4100.0"));
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"--data-only", "--curves=c.svg", "hull.dat"},
             {"--data-only", "--curves", "c.svg", "hull.dat", "unread.dat", "missing.dat"}}) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        const ProgramResult result = check_in(dir.path(), arguments);
        EXPECT_EQ(result.exit_status, 3);
        EXPECT_NE(result.standard_output.find("hull.dat: "), std::string::npos);
        EXPECT_NE(result.standard_error.find(
                      "tervox-check: will not draw the hydrostatic curves into c.svg: they need "
                      "two files or more with a draught and results (found: 1)\n"),
                  std::string::npos)
            << result.standard_error;
        EXPECT_FALSE(std::filesystem::exists(dir.file("c.svg")));
    }
    const std::string data = read_file(dir.file("hull.dat"));
    for (const std::string picture : {"hull.dat", "unread.dat", "notes.txt"}) {
        if (picture == "notes.txt") {
            write_file(dir.file(picture), "notes\n");
        }
        const ProgramResult result =
            check_in(dir.path(), {"--data-only", "--curves", picture, "hull.dat", "unread.dat"});
        EXPECT_EQ(result.exit_status, 3);
        EXPECT_EQ(result.standard_output, "");
        EXPECT_NE(result.standard_error.find("will not write the picture"), std::string::npos);
    }
    EXPECT_EQ(read_file(dir.file("hull.dat")), data);
    EXPECT_EQ(read_file(dir.file("notes.txt")), "notes\n");
}

// --- The waterplane's marks --------------------------------------------------------

// The picture's page: 1000 wide, the ship's length 880 of it from x = 60.
constexpr double PICTURE_LEFT = 60.0;
constexpr double PICTURE_LENGTH = 880.0;

struct Marks {
    double midship_x = -1.0;
    double lcf_x = -1.0;
    std::string words;
};

Marks marks_of(const std::string& svg) {
    Marks marks;
    for (const Element& e : elements_of(svg)) {
        if (e.group == "midship" && e.name == "line") {
            marks.midship_x = std::stod(e.attributes.at("x1"));
            EXPECT_EQ(e.attributes.at("x1"), e.attributes.at("x2"));
        } else if (e.group == "centre-of-flotation" && e.name == "circle") {
            marks.lcf_x = std::stod(e.attributes.at("cx"));
        }
        if ((e.group == "midship" || e.group == "centre-of-flotation") && e.name == "text") {
            marks.words += e.text + "|";
        }
    }
    return marks;
}

// Station 11 stands halfway along, the centre of flotation at its distance
// from station 1: on the box hull both at station 11; on the naval
// architect's hull at its LCF, and typed from station 21 to station 1 at
// the mirrored place, with station 11 where it was.
TEST(WaterplanePicture, MarksStation11AndTheCentreOfFlotation) {
    TempDir dir;
    const std::string example = std::string(TERVOX_EXAMPLES) + "/naval-architect/tervox.dat";
    std::vector<std::string> records;
    {
        std::string text = read_file(example);
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = text.find('\n', at);
            records.push_back(text.substr(at, end - at));
            at = end == std::string::npos ? text.size() : end + 1;
        }
    }
    // Records 10 to 54 hold the half-breadths' captions and fields, 57 to
    // 101 the multipliers': each station's pair of records reversed in turn.
    std::vector<std::string> reversed = records;
    for (const std::size_t first : {std::size_t{10}, std::size_t{57}}) {
        for (std::size_t k = 0; k < 23; ++k) {
            reversed[first - 1 + 2 * k] = records[first - 1 + 2 * (22 - k)];
            reversed[first + 2 * k] = records[first + 2 * (22 - k)];
        }
    }
    std::string text;
    for (const std::string& record : reversed) {
        text += record + "\n";
    }
    write_file(dir.file("reversed.dat"), text);
    write_file(dir.file("forward.dat"), read_file(example));
    write_file(dir.file("box.dat"), box_at("4.0", "4100.0"));

    std::map<std::string, Marks> marks;
    std::map<std::string, double> lcf;
    for (const std::string name : {"box", "forward", "reversed"}) {
        const ProgramResult drawn =
            check_in(dir.path(), {"--data-only", "--svg=" + name + ".svg", name + ".dat"});
        EXPECT_LE(drawn.exit_status, 1) << drawn.standard_output;
        marks[name] = marks_of(read_file(dir.file(name + ".svg")));
        const ProgramResult json = check_in(dir.path(), {"--data-only", "--json", name + ".dat"});
        lcf[name] = nlohmann::json::parse(
            json.standard_output)["files"][0]["particulars"]["lcf_from_station_1"];
    }
    EXPECT_EQ(marks["box"].midship_x, PICTURE_LEFT + PICTURE_LENGTH / 2);
    EXPECT_EQ(marks["box"].lcf_x, PICTURE_LEFT + PICTURE_LENGTH / 2);
    EXPECT_EQ(marks["box"].words, "station 11, amidships of the stations|LCF 50 m from station 1|");
    const double length = 60.0; // 20 spacings of 3 m
    for (const std::string name : {"forward", "reversed"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(marks[name].midship_x, PICTURE_LEFT + PICTURE_LENGTH / 2);
        EXPECT_NEAR(marks[name].lcf_x, PICTURE_LEFT + lcf[name] / length * PICTURE_LENGTH, 1e-6);
    }
    EXPECT_NEAR(lcf["forward"] + lcf["reversed"], length, 1e-9);
    EXPECT_LT(marks["forward"].lcf_x, marks["forward"].midship_x); // 28.34 m from station 1
    EXPECT_EQ(marks["forward"].words,
              "station 11, amidships of the stations|LCF 28.3393 m from station 1|");

    // In Japanese, in the report's terms.
    const ProgramResult ja =
        check_in(dir.path(), {"--data-only", "--lang=ja", "--svg=ja.svg", "forward.dat"});
    EXPECT_EQ(marks_of(read_file(dir.file("ja.svg"))).words,
              "オーヂネート 11（オーヂネートの中央）|浮面心 LCF（オーヂネート 1 から 28.3393 m）|");
}

} // namespace
