// SPDX-License-Identifier: MIT
#include "check/waterline.hpp"

#include "check/value_text.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace check {
namespace {

using hydro::WaterlineParticulars;

// Each particular's words and unit, in the order of PARTICULARS_MEMBERS.
struct Shown {
    // Kept as a text identifier and rendered only when shown, so one table serves all languages.
    Text name;
    // cppcheck-suppress unusedStructMember ; read through SHOWN[k].unit
    std::string_view unit; // the same in every language; empty for a ratio
};
// Row k is paired with PARTICULARS_MEMBERS[k] by place alone. The array's size follows that list,
// but the compiler does not check the order: a row moved here without the other would show a
// figure under the wrong name and unit.
constexpr std::array<Shown, hydro::PARTICULARS_MEMBERS.size()> SHOWN{{
    {Text::text_particular_tpc, "t/cm"},
    {Text::text_particular_fwa_mm, "mm"},
    {Text::text_particular_cw, ""},
    {Text::text_particular_cb, ""},
    {Text::text_particular_cvp, ""},
    {Text::text_particular_lcf_from_midship, "m"},
    {Text::text_particular_lcf_from_station_1, "m"},
    {Text::text_particular_i_t, "m^4"},
    {Text::text_particular_i_l_midship, "m^4"},
    {Text::text_particular_i_f, "m^4"},
    {Text::text_particular_km, "m"},
    {Text::text_particular_bml, "m"},
    {Text::text_particular_kml, "m"},
    {Text::text_particular_gml, "m"},
    {Text::text_particular_mct_1cm, "t m/cm"},
    {Text::text_particular_righting_moment_1deg, "t m"},
}};

// The significant digits of a figure worked out from the values.
constexpr int DIGITS = 6;
// The table's columns: the station's, at least this wide, and the numbers'.
constexpr std::size_t STATION_WIDTH = 8;
// Counted in terminal columns, including the blanks in front of the number. A longer text is still
// printed whole and shifts the rest of its row to the right.
constexpr std::size_t NUMBER_WIDTH = 12;

// A value as tervox stores it (a float): its shortest decimal.
std::string stored(double value) {
    // Narrowing first means the shortest digits are sought among floats. The double that holds the
    // float 13.3 is about 13.3000002, yet it is shown as 13.3.
    return shortest_decimal(static_cast<float>(value));
}

// A value worked out from them; NaN and the infinities as the table of
// values writes them.
std::string worked(double value) {
    // figure() would write "inf" or "nan" through %g; stored() gives "Infinity" and "NaN". Only
    // values that are not finite take that way, so no finite figure loses digits in the narrowing.
    return std::isfinite(value) ? figure(value, DIGITS) : stored(value);
}

// An input that may be absent.
std::string worked(const std::optional<double>& value) {
    // The question mark keeps a formula line complete when one of its inputs is absent, for
    // instance the beam.
    return value ? worked(*value) : "?";
}

std::string with_unit(const std::string& number, std::string_view unit) {
    // A ratio has an empty unit, and testing for it avoids a trailing blank.
    return unit.empty() ? number : number + " " + std::string(unit);
}

// A figure with its unit, or the words that say it cannot be formed.
Arg value_arg(const std::optional<double>& value, std::string_view unit) {
    // The argument is called "value" in both cases, so the same formula text takes either the
    // figure or the words.
    if (!value) {
        return arg("value", Text::text_particular_not_formed);
    }
    return arg("value", with_unit(worked(*value), unit));
}

// A particular's place in PARTICULARS_MEMBERS.
std::size_t member_of(std::optional<double> WaterlineParticulars::*figure) {
    std::size_t k = 0;
    // Compares pointers to members, not values. The search has no end test, so `figure` must be
    // one of the members that PARTICULARS_MEMBERS lists.
    while (hydro::PARTICULARS_MEMBERS[k].figure != figure) {
        ++k;
    }
    return k;
}

// A particular with the unit it is shown in, or the words that say it
// cannot be formed.
Arg particular_arg(const WaterlineParticulars& particulars,
                   std::optional<double> WaterlineParticulars::*figure) {
    // The one member pointer both reads the figure and finds its unit, so the two cannot get out
    // of step.
    return value_arg(particulars.*figure, SHOWN[member_of(figure)].unit);
}

// Puts the blanks in front, so numbers line up at their right edge: "13.3" in 12 columns gets 8
// blanks. At least one blank is written even when the text fills the width, which keeps
// neighbouring cells apart.
void append_right(std::string& out, std::string_view text, std::size_t width) {
    const std::size_t columns = display_width(text);
    out.append(columns < width ? width - columns : 1, ' ');
    out += text;
}

void append_table(std::string& out, const hydro::Working& working, Language language) {
    const std::string station = render(Text::text_working_station, language);
    const std::string sums = render(Text::text_working_sums, language);
    // The first column grows with the translated labels and leaves two blanks after the longer
    // one. At the minimum of 8, a station such as "20 1/2" also keeps two blanks behind it.
    const std::size_t first =
        std::max({STATION_WIDTH, display_width(station) + 2, display_width(sums) + 2});
    out += "    ";
    append_padded(out, station, first);
    const std::string lever = render(Text::text_working_lever, language);
    // The order of these headings is repeated by the cells of each row and by the gaps in the line
    // of sums; a column added or moved here must change in all three places.
    for (const std::string& head :
         {lever, std::string("y"), std::string("m"), std::string("m*y"), "m*y*" + lever,
          "m*y*" + lever + "^2", std::string("y^3"), std::string("m*y^3")}) {
        append_right(out, head, NUMBER_WIDTH);
    }
    out += '\n';
    for (const hydro::WorkingRow& row : working.rows) {
        out += "    ";
        append_padded(out, row.station, first);
        // The half-breadth and the multiplier are values of the file and appear in their shortest
        // decimals; the lever and the products are worked out and appear to 6 digits.
        for (const std::string& cell :
             {worked(row.lever), stored(row.half_breadth), stored(row.multiplier), worked(row.m_y),
              worked(row.m_y_lever), worked(row.m_y_lever2), worked(row.y3), worked(row.m_y3)}) {
            append_right(out, cell, NUMBER_WIDTH);
        }
        out += '\n';
    }
    out += "    ";
    append_padded(out, sums, first);
    // Lever, y and m have no sum, so three columns stay empty and the first sum lands under m*y.
    out.append(3 * NUMBER_WIDTH, ' ');
    for (const double sum : {working.sums.m_y, working.sums.m_y_lever, working.sums.m_y_lever2}) {
        append_right(out, worked(sum), NUMBER_WIDTH);
    }
    // Skips the y^3 column, which has no sum either, so that the last sum stands under m*y^3.
    out.append(NUMBER_WIDTH, ' ');
    append_right(out, worked(working.sums.m_y3), NUMBER_WIDTH);
    out += '\n';
}

void append_formulas(std::string& out, const hydro::WaterlineFigures& f, Language language) {
    const hydro::ParticularsInputs& in = f.inputs;
    const hydro::WorkingSums& sums = f.working.sums;
    const WaterlineParticulars& p = f.particulars;
    // Numbers that several formulas use are turned into text once, so each looks the same wherever
    // it appears. stored() serves the values tervox holds as floats, worked() those derived from
    // them.
    const std::string h = stored(in.spacing);
    const std::string a = stored(in.area);
    const std::string l = worked(in.length);
    const std::string b = worked(in.beam);
    const std::string v = worked(in.volume);
    const std::string t = stored(in.draught);
    const std::string delta = stored(in.displacement);
    const std::string kb = stored(in.kb);
    const std::string lcf = worked(p.lcf_from_midship);
    // The beam formula starts from the widest half-breadth, obtained here by halving the beam: a
    // beam of 20 shows y as 10. Without a beam it stays absent and prints as "?".
    const std::optional<double> widest =
        in.beam ? std::optional<double>(*in.beam / 2.0) : std::nullopt;
    // Nothing but that half-breadth is calculated here; the lines only put finished figures into
    // their formulas. They run in order of dependence: I_F comes before BML, which uses it, then
    // KML, GML and MCT, so a reader meets each number before it is used again.
    const Message lines[] = {
        {Text::text_working_length, {arg("h", h), arg("value", with_unit(worked(in.length), "m"))}},
        {Text::text_working_beam, {arg("y", worked(widest)), value_arg(in.beam, "m")}},
        {Text::text_working_volume,
         {arg("displacement", delta), arg("density", stored(in.density)),
          arg("value", with_unit(v, "m^3"))}},
        {Text::text_working_area,
         {arg("h", h), arg("sum", worked(sums.m_y)), arg("value", with_unit(a, "m^2"))}},
        {Text::text_working_tpc,
         {arg("density", stored(in.density)), arg("a", a),
          particular_arg(p, &WaterlineParticulars::tpc)}},
        {Text::text_working_fwa_mm,
         {arg("displacement", delta), arg("tpc", worked(p.tpc)),
          particular_arg(p, &WaterlineParticulars::fwa_mm)}},
        {Text::text_working_cw,
         {arg("a", a), arg("l", l), arg("b", b), particular_arg(p, &WaterlineParticulars::cw)}},
        {Text::text_working_cb,
         {arg("v", v), arg("l", l), arg("b", b), arg("t", t),
          particular_arg(p, &WaterlineParticulars::cb)}},
        {Text::text_working_cvp,
         {arg("v", v), arg("a", a), arg("t", t), particular_arg(p, &WaterlineParticulars::cvp)}},
        {Text::text_working_lcf_from_midship,
         {arg("h", h), arg("moment", worked(sums.m_y_lever)), arg("sum", worked(sums.m_y)),
          particular_arg(p, &WaterlineParticulars::lcf_from_midship)}},
        {Text::text_working_lcf_from_station_1,
         {arg("h", h), arg("lcf", lcf),
          particular_arg(p, &WaterlineParticulars::lcf_from_station_1)}},
        {Text::text_working_i_t,
         {arg("h", h), arg("sum", worked(sums.m_y3)),
          particular_arg(p, &WaterlineParticulars::i_t)}},
        {Text::text_working_i_l_midship,
         {arg("h", h), arg("sum", worked(sums.m_y_lever2)),
          particular_arg(p, &WaterlineParticulars::i_l_midship)}},
        {Text::text_working_i_f,
         {arg("i_l", worked(p.i_l_midship)), arg("a", a), arg("lcf", lcf),
          particular_arg(p, &WaterlineParticulars::i_f)}},
        {Text::text_working_km,
         {arg("kb", kb), arg("bm", stored(in.bm)), particular_arg(p, &WaterlineParticulars::km)}},
        {Text::text_working_bml,
         {arg("i_f", worked(p.i_f)), arg("v", v), particular_arg(p, &WaterlineParticulars::bml)}},
        {Text::text_working_kml,
         {arg("kb", kb), arg("bml", worked(p.bml)), particular_arg(p, &WaterlineParticulars::kml)}},
        {Text::text_working_gml,
         {arg("kml", worked(p.kml)), arg("kg", stored(in.kg)),
          particular_arg(p, &WaterlineParticulars::gml)}},
        {Text::text_working_mct_1cm,
         {arg("displacement", delta), arg("gml", worked(p.gml)), arg("l", l),
          particular_arg(p, &WaterlineParticulars::mct_1cm)}},
        {Text::text_working_righting_moment_1deg,
         {arg("displacement", delta), arg("gm", stored(in.gm)),
          arg("sin", figure(hydro::SIN_ONE_DEGREE, DIGITS)),
          particular_arg(p, &WaterlineParticulars::righting_moment_1deg)}},
    };
    // The heading is written without an indent of its own; the caller has to append the two blanks
    // first.
    render_into(out, Text::text_working_formulas, language);
    out += '\n';
    for (const Message& line : lines) {
        out += "    ";
        render_into(out, line, language);
        out += '\n';
    }
}

} // namespace

// Bound by the same rule as member_of(): the pointer must name a listed particular.
Text particular_name(std::optional<double> WaterlineParticulars::*figure) {
    return SHOWN[member_of(figure)].name;
}

// The view refers to a string literal in the constant table, so it stays valid for the whole run.
std::string_view particular_unit(std::optional<double> WaterlineParticulars::*figure) {
    return SHOWN[member_of(figure)].unit;
}

std::optional<hydro::WaterlineFigures> waterline_of(const FileCheck& check) {
    // Without results there is nothing to form the figures from, and both views rely on this empty
    // return to tell that case.
    if (!check.results) {
        return std::nullopt;
    }
    // A missing hull does not stop the calculation. The beam is passed on as absent, and only what
    // depends on it is left unformed.
    const std::optional<double> beam =
        check.hull ? std::optional<double>(check.hull->beam) : std::nullopt;
    return hydro::waterline_figures(check.data.particulars, check.data.stations, *check.results,
                                    beam);
}

void append_particulars(std::string& out, const FileCheck& check, Language language) {
    const std::optional<hydro::WaterlineFigures> figures = waterline_of(check);
    // Written before the test because both the heading and the line that reports no particulars
    // start with this indent.
    out += "  ";
    if (!figures) {
        render_into(out, Text::text_particulars_none, language);
        out += '\n';
        return;
    }
    render_into(out, Text::text_particulars, language);
    out += '\n';
    // A first pass finds the widest name in the chosen language, in terminal columns, so that the
    // figures printed by the second pass start in one column for Japanese names too.
    std::size_t width = 0;
    for (const Shown& shown : SHOWN) {
        width = std::max(width, display_width(render(shown.name, language)));
    }
    for (std::size_t k = 0; k < SHOWN.size(); ++k) {
        // A reference into `figures`, which lives until the function returns.
        const std::optional<double>& value =
            figures->particulars.*hydro::PARTICULARS_MEMBERS[k].figure;
        out += "    ";
        append_padded(out, render(SHOWN[k].name, language), width + 2);
        // A particular that cannot be formed keeps its line and gets the words instead of a
        // figure, so the list has the same rows for each file that has results.
        if (value) {
            out += with_unit(worked(*value), SHOWN[k].unit);
        } else {
            render_into(out, Text::text_particular_not_formed, language);
        }
        out += '\n';
    }
}

void append_working(std::string& out, const FileCheck& check, Language language) {
    const std::optional<hydro::WaterlineFigures> figures = waterline_of(check);
    // Appends nothing at all in this case, not even a heading, unlike append_particulars, which
    // writes a line to say so.
    if (!figures) {
        return;
    }
    out += "  ";
    render_into(out, Text::text_working, language);
    out += "\n    ";
    render_into(out, Text::text_working_legend, language);
    out += '\n';
    // The table comes first because the formulas quote its sums. It ends with a newline, so the
    // indent for the formulas' heading can follow directly.
    append_table(out, figures->working, language);
    out += "  ";
    append_formulas(out, *figures, language);
}

} // namespace check
