// SPDX-License-Identifier: MIT
// The waterplane as an SVG picture. The hull is drawn in its own units
// (the data file's lengths) inside a group that scales them to the page, the
// same scale along and across the ship, so that the picture is to scale;
// texts stand outside that group, in page units.
#include "check/output.hpp"
#include "check/value_text.hpp"
#include "check/waterline.hpp"
#include "hydro/report_layouts.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace check {
namespace {

constexpr double PAGE_WIDTH = 1000.0;
constexpr double MARGIN = 60.0;
constexpr double DRAWING_WIDTH = PAGE_WIDTH - 2 * MARGIN;
constexpr double TITLE_HEIGHT = 60.0;
constexpr double TEXT_HEIGHT = 160.0; // station numbers, scale bar, results, legend
constexpr double MINIMUM_HALF_HEIGHT = 20.0;

// The drawing's half height at most: a hull whose half-breadths are out of
// all proportion to its length (offsets in millimetres, say) is drawn with
// its breadth scaled apart, so that it still fits one screen.
constexpr double MAXIMUM_HALF_HEIGHT = 300.0;

using hydro::STATION_POSITIONS;

std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

} // namespace

std::string waterplane_svg(const Checked& checked) {
    const FileCheck& check = checked.check;
    const float spacing = check.data.particulars.ordinate_spacing;
    // A spacing that is not a positive number cannot be drawn: the stations
    // are then drawn one unit apart, and the picture says so.
    const bool spacing_usable = std::isfinite(spacing) && spacing > 0.0f;
    const double h = spacing_usable ? static_cast<double>(spacing) : 1.0;
    const double length = static_cast<double>(hydro::LENGTH_IN_SPACINGS) * h;

    double widest = 0.0;
    for (std::size_t k = 0; k < hydro::STATIONS; ++k) {
        const std::optional<float>& y = check.values[hydro::PARTICULARS + k].value;
        if (y && std::isfinite(*y)) {
            widest = std::max(widest, std::fabs(static_cast<double>(*y)));
        }
    }
    const double scale = DRAWING_WIDTH / length;
    // Across the ship, the same scale as along it, unless that would not fit.
    const bool to_scale = widest * scale <= MAXIMUM_HALF_HEIGHT;
    const double across = to_scale ? scale : MAXIMUM_HALF_HEIGHT / widest;
    const double half_height = std::max(widest * across, MINIMUM_HALF_HEIGHT);
    const double centre = TITLE_HEIGHT + half_height;
    const double page_height = centre + half_height + TEXT_HEIGHT;
    const auto page_x = [&](double x) { return MARGIN + x * scale; };

    const auto say = [&](const Message& message) {
        return escaped(render(message, checked.language));
    };
    const std::string title = say({Text::svg_title, {arg("file", printable(checked.label))}});
    std::string svg;
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + number(PAGE_WIDTH) +
           "\" height=\"" + number(page_height) + "\" viewBox=\"0 0 " + number(PAGE_WIDTH) + " " +
           number(page_height) + "\" font-family=\"sans-serif\" font-size=\"13\">\n";
    svg += "<title>" + title + "</title>\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    svg += "<text x=\"" + number(MARGIN) + "\" y=\"28\" font-size=\"17\">" + title + "</text>\n";
    svg += "<text x=\"" + number(MARGIN) + "\" y=\"46\" fill=\"#555\">" +
           say(!spacing_usable ? Message(Text::svg_spacing_unusable)
               : to_scale
                   ? Message(Text::svg_to_scale, {arg("spacing", shortest_decimal(spacing))})
                   : Message(Text::svg_not_to_scale, {arg("spacing", shortest_decimal(spacing)),
                                                      arg("widest", figure(widest, 4)),
                                                      arg("times", figure(across / scale, 3))})) +
           "</text>\n";

    // Stations: a line across the hull at each, numbered below.
    svg += "<g id=\"stations\" stroke=\"#bbb\" stroke-width=\"1\">\n";
    for (std::size_t k = 0; k < hydro::STATIONS; ++k) {
        const double x = page_x(STATION_POSITIONS[k] * h);
        const bool half = hydro::STATION_LABELS[k].find('/') != std::string_view::npos;
        svg += "<line x1=\"" + number(x) + "\" y1=\"" + number(centre - half_height) + "\" x2=\"" +
               number(x) + "\" y2=\"" + number(centre + half_height) + "\"" +
               (half ? " stroke-dasharray=\"3 3\"" : "") + "/>\n";
    }
    svg += "</g>\n<g id=\"station-numbers\" text-anchor=\"middle\" fill=\"#333\">\n";
    for (std::size_t k = 0; k < hydro::STATIONS; ++k) {
        if (hydro::STATION_LABELS[k].find('/') == std::string_view::npos) {
            svg += "<text x=\"" + number(page_x(STATION_POSITIONS[k] * h)) + "\" y=\"" +
                   number(centre + half_height + 18) + "\">" +
                   std::string(hydro::STATION_LABELS[k]) + "</text>\n";
        }
    }
    svg += "</g>\n";

    // The hull in its own units: x along the ship from station 1, y the
    // half-breadth; the group turns y upwards and scales both alike.
    std::string points;
    std::vector<std::string> unreadable;
    std::string ends; // the waterline closes across the ship at its first and last station
    for (const std::size_t k : {std::size_t{0}, hydro::STATIONS - 1}) {
        const std::optional<float>& y = check.values[hydro::PARTICULARS + k].value;
        if (y && std::isfinite(*y) && *y != 0.0f) {
            const std::string x = number(STATION_POSITIONS[k] * h);
            ends += "M" + x + "," + number(static_cast<double>(*y)) + "V" +
                    number(-static_cast<double>(*y));
        }
    }
    for (std::size_t k = 0; k < hydro::STATIONS; ++k) {
        const std::optional<float>& y = check.values[hydro::PARTICULARS + k].value;
        if (!y || !std::isfinite(*y)) {
            unreadable.emplace_back(hydro::STATION_LABELS[k]);
            continue;
        }
        if (!points.empty()) {
            points += ' ';
        }
        points += number(STATION_POSITIONS[k] * h);
        points += ',';
        points += number(static_cast<double>(*y));
    }
    svg += "<g id=\"hull\" transform=\"translate(" + number(MARGIN) + " " + number(centre) +
           ") scale(" + number(scale) + " " + number(-across) + ")\" fill=\"none\">\n";
    // Widths and dashes are given in page units divided by the scale.
    // Across a hull drawn apart, strokes do not scale: their widths are in
    // page units.
    const std::string stroke_scaling = to_scale ? "" : " vector-effect=\"non-scaling-stroke\"";
    const auto page_units = [&](double width) { return number(to_scale ? width / scale : width); };
    svg += "<line id=\"centreline\" x1=\"0\" y1=\"0\" x2=\"" + number(length) +
           "\" y2=\"0\" stroke=\"#888\" stroke-width=\"" + page_units(1) +
           "\" stroke-dasharray=\"" + page_units(12) + " " + page_units(4) + " " + page_units(2) +
           " " + page_units(4) + "\"" + stroke_scaling + "/>\n";
    const std::string waterline = "\" stroke=\"#0a58ca\" stroke-width=\"" + page_units(2) +
                                  "\" stroke-linejoin=\"round\"" + stroke_scaling;
    svg += "<polyline id=\"half-breadths\" points=\"" + points + waterline + "/>\n";
    svg += "<polyline id=\"half-breadths-mirrored\" points=\"" + points +
           "\" transform=\"scale(1 -1)" + waterline + "/>\n";
    if (!ends.empty()) {
        svg += "<path id=\"ends\" d=\"" + ends + waterline + "/>\n";
    }
    svg += "</g>\n";

    // Station 11, amidships of the stations, across the hull, its words at
    // its top inside the waterplane; the centre of flotation on the
    // centreline, its distance from station 1 below it. Which end is the bow
    // the file does not say: the centre is placed from the stations alone.
    const double midship = page_x(static_cast<double>(hydro::LENGTH_IN_SPACINGS) / 2.0 * h);
    svg += "<g id=\"midship\">\n<line x1=\"" + number(midship) + "\" y1=\"" +
           number(centre - half_height - 4) + "\" x2=\"" + number(midship) + "\" y2=\"" +
           number(centre + half_height + 4) +
           "\" stroke=\"#444\" stroke-width=\"1.5\"/>\n<text x=\"" + number(midship + 4) +
           "\" y=\"" + number(centre - half_height + 15) + "\" fill=\"#444\">" +
           say(Text::svg_midship) + "</text>\n</g>\n";
    const std::optional<hydro::WaterlineFigures> figures = waterline_of(check);
    const std::optional<double> lcf =
        figures && spacing_usable ? figures->particulars.lcf_from_station_1 : std::nullopt;
    if (lcf) {
        constexpr double R = 6.0; // the symbol's radius: a circle, two quarters filled
        const double x = page_x(*lcf);
        const std::string cx = number(x);
        const std::string cy = number(centre);
        svg += "<g id=\"centre-of-flotation\">\n<circle cx=\"" + cx + "\" cy=\"" + cy + "\" r=\"" +
               number(R) + "\" fill=\"white\" stroke=\"black\"/>\n<path d=\"M" + cx + "," + cy +
               "h" + number(R) + "a" + number(R) + "," + number(R) + " 0 0 1 " + number(-R) + "," +
               number(R) + "zM" + cx + "," + cy + "h" + number(-R) + "a" + number(R) + "," +
               number(R) + " 0 0 1 " + number(R) + "," + number(-R) + "z\" fill=\"black\"/>\n" +
               "<text x=\"" + number(x + R + 3) + "\" y=\"" + number(centre + R + 13) + "\">" +
               say({Text::svg_centre_of_flotation, {arg("distance", figure(*lcf, 6) + " m")}}) +
               "</text>\n</g>\n";
    }

    // Scale bar: a round length near a fifth of the ship.
    double bar = std::pow(10.0, std::floor(std::log10(length / 5.0)));
    if (bar * 5.0 <= length / 5.0) {
        bar *= 5.0;
    } else if (bar * 2.0 <= length / 5.0) {
        bar *= 2.0;
    }
    const double bar_y = centre + half_height + 40;
    svg += "<g id=\"scale-bar\">\n<line x1=\"" + number(MARGIN) + "\" y1=\"" + number(bar_y) +
           "\" x2=\"" + number(page_x(bar)) + "\" y2=\"" + number(bar_y) +
           "\" stroke=\"black\" stroke-width=\"3\"/>\n<text x=\"" + number(page_x(bar) + 8) +
           "\" y=\"" + number(bar_y + 5) + "\">" +
           say({Text::svg_scale_bar, {arg("length", number(bar))}}) + "</text>\n</g>\n";

    // The four results, as the report will show them.
    double y = bar_y + 32;
    svg += "<g id=\"results\">\n";
    if (check.results) {
        const hydro::HydrostaticResults& r = *check.results;
        const float results[] = {r.waterplane_area, r.kb, r.bm, r.gm};
        for (std::size_t k = 0; k < hydro::RESULT_NAMES.size(); ++k) {
            const float value = results[k];
            svg += "<text x=\"" + number(MARGIN) + "\" y=\"" + number(y) + "\">" +
                   say(result_name(k)) + "</text><text x=\"" + number(MARGIN + 200) + "\" y=\"" +
                   number(y) + "\" text-anchor=\"end\" font-family=\"monospace\">" +
                   escaped(report_field(value, hydro::VALUE_FIELD_WIDTH)) + "</text>\n";
            y += 18;
        }
    } else {
        svg += "<text x=\"" + number(MARGIN) + "\" y=\"" + number(y) + "\">" +
               say(Text::svg_no_results) + "</text>\n";
        y += 18;
    }
    if (!unreadable.empty()) {
        std::string list;
        for (const std::string& station : unreadable) {
            if (!list.empty()) {
                list += say(Text::list_separator);
            }
            list += station;
        }
        // The line can run past the legend's left edge: it stands below the
        // legend's four entries, never across them.
        y = std::max(y, bar_y + 32 + 4 * 18);
        svg += "<text x=\"" + number(MARGIN) + "\" y=\"" + number(y) + "\" fill=\"#b00\">" +
               say({Text::svg_not_drawn, {arg("stations", list)}}) + "</text>\n";
    }
    svg += "</g>\n";

    // Legend.
    const double legend_x = MARGIN + 420;
    double legend_y = bar_y + 32;
    const auto legend = [&](const std::string& sample, Text text) {
        svg += "<line x1=\"" + number(legend_x) + "\" y1=\"" + number(legend_y - 4) + "\" x2=\"" +
               number(legend_x + 40) + "\" y2=\"" + number(legend_y - 4) + "\" " + sample +
               "/><text x=\"" + number(legend_x + 50) + "\" y=\"" + number(legend_y) + "\">" +
               say(text) + "</text>\n";
        legend_y += 18;
    };
    svg += "<g id=\"legend\">\n";
    legend("stroke=\"#0a58ca\" stroke-width=\"2\"", Text::svg_legend_waterline);
    legend("stroke=\"#888\" stroke-dasharray=\"12 4 2 4\"", Text::svg_legend_centreline);
    legend("stroke=\"#bbb\"", Text::svg_legend_whole_station);
    legend("stroke=\"#bbb\" stroke-dasharray=\"3 3\"", Text::svg_legend_half_station);
    svg += "</g>\n</svg>\n";
    return svg;
}

} // namespace check

// --- The hydrostatic curves ---------------------------------------------------

namespace check {
namespace {

using hydro::WaterlineParticulars;

constexpr int CURVE_COLUMNS = 3;
constexpr double SHEET_MARGIN = 30.0;
constexpr double SHEET_TITLE_HEIGHT = 70.0;
constexpr double PANEL_WIDTH = (PAGE_WIDTH - 2 * SHEET_MARGIN) / CURVE_COLUMNS;
constexpr double PANEL_LABEL_HEIGHT = 42.0; // the curve's name and the draught's unit above its box
constexpr double PLOT_LEFT = 46.0;          // room for the draughts' numbers
constexpr double PLOT_WIDTH = PANEL_WIDTH - PLOT_LEFT - 14.0;
constexpr double PLOT_HEIGHT = 240.0;
constexpr double PANEL_HEIGHT = PANEL_LABEL_HEIGHT + PLOT_HEIGHT + 34.0;
constexpr int TICKS = 4; // about as many scale divisions a panel

// Where a scale runs, in round steps.
struct Scale {
    double low = 0.0;
    double high = 1.0;
    double step = 1.0;
};

// A scale over [least, most] in steps of 1, 2 or 5 times a power of ten,
// about TICKS of them. A figure that hardly changes over the draughts is
// given at least a tenth of its size about it, so that its curve stands
// nearly upright, as it is, rather than its last digits spread out.
Scale scale_over(double least, double most) {
    const double size = std::max(std::fabs(least), std::fabs(most));
    const double span = size != 0.0 ? size / 10.0 : 1.0;
    if (most - least < span) {
        const double middle = least / 2.0 + most / 2.0;
        least = middle - span / 2.0;
        most = middle + span / 2.0;
    }
    const double rough = (most - least) / TICKS;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    for (const double times : {2.0, 5.0, 10.0}) {
        if (step >= rough) {
            break;
        }
        step = power * times;
    }
    return {std::floor(least / step) * step, std::ceil(most / step) * step, step};
}

// A number for an SVG reader to take back exactly.
std::string exact(double value) {
    std::string out;
    append_shortest(out, value);
    return out;
}

// Each curve's words in the sheet.
Message curve_label(std::size_t k) {
    switch (k) {
    case 0:
        return describe(hydro::DATA_FILE_VALUES[1]);
    case 1:
        return result_name(0);
    case 2:
        return particular_name(&WaterlineParticulars::tpc);
    case 3:
        return result_name(1);
    case 4:
        return particular_name(&WaterlineParticulars::km);
    case 5:
        return result_name(2);
    case 6:
        return particular_name(&WaterlineParticulars::lcf_from_station_1);
    default:
        return particular_name(&WaterlineParticulars::mct_1cm);
    }
}

constexpr std::array<std::string_view, CURVE_COUNT> CURVE_UNITS{"t", "m^2", "t/cm", "m",
                                                                "m", "m",   "m",    "t m/cm"};

} // namespace

const std::array<std::string_view, CURVE_COUNT> CURVE_NAMES{
    "displacement", "waterplane_area", "tpc", "kb", "km", "bm", "lcf_from_station_1", "mct_1cm"};

std::optional<CurvePoint> curve_point(const FileCheck& check) {
    const std::optional<hydro::WaterlineFigures> figures = waterline_of(check);
    if (!figures || !std::isfinite(figures->inputs.draught)) {
        return std::nullopt;
    }
    const hydro::ParticularsInputs& in = figures->inputs;
    const WaterlineParticulars& p = figures->particulars;
    const auto finite = [](double value) {
        return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
    };
    CurvePoint point;
    point.draught = in.draught;
    point.figures = {finite(in.displacement), finite(in.area),      p.tpc,    finite(in.kb), p.km,
                     finite(in.bm),           p.lcf_from_station_1, p.mct_1cm};
    return point;
}

std::string curves_svg(const std::vector<CurvePoint>& points, Language language) {
    const auto say = [&](const Message& message) { return escaped(render(message, language)); };
    const int rows = (static_cast<int>(CURVE_COUNT) + CURVE_COLUMNS - 1) / CURVE_COLUMNS;
    const double page_height = SHEET_TITLE_HEIGHT + rows * PANEL_HEIGHT + SHEET_MARGIN;
    const std::string title =
        say({Text::curves_title, {arg("count", std::to_string(points.size()))}});
    std::string svg;
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + number(PAGE_WIDTH) +
           "\" height=\"" + number(page_height) + "\" viewBox=\"0 0 " + number(PAGE_WIDTH) + " " +
           number(page_height) + "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    svg += "<title>" + title + "</title>\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    svg +=
        "<text x=\"" + number(SHEET_MARGIN) + "\" y=\"30\" font-size=\"17\">" + title + "</text>\n";
    svg += "<text x=\"" + number(SHEET_MARGIN) + "\" y=\"50\" fill=\"#555\">" +
           say(Text::curves_subtitle) + "</text>\n";

    double least = points.front().draught;
    double most = least;
    for (const CurvePoint& point : points) {
        least = std::min(least, point.draught);
        most = std::max(most, point.draught);
    }
    const Scale draughts = scale_over(least, most);
    const std::string draught_unit = say(Text::curves_draught);

    for (std::size_t k = 0; k < CURVE_COUNT; ++k) {
        const double left = SHEET_MARGIN + static_cast<double>(k % CURVE_COLUMNS) * PANEL_WIDTH;
        const std::size_t row = k / CURVE_COLUMNS; // the panels fill the page row by row
        const double top = SHEET_TITLE_HEIGHT + static_cast<double>(row) * PANEL_HEIGHT;
        const double x0 = left + PLOT_LEFT;
        const double y0 = top + PANEL_LABEL_HEIGHT; // the box's top, the deepest draught
        const double bottom = y0 + PLOT_HEIGHT;
        const auto page_y = [&](double draught) {
            return bottom - (draught - draughts.low) / (draughts.high - draughts.low) * PLOT_HEIGHT;
        };
        std::vector<std::pair<double, double>> formed; // draught, figure
        for (const CurvePoint& point : points) {
            if (point.figures[k]) {
                formed.emplace_back(point.draught, *point.figures[k]);
            }
        }
        svg += "<g id=\"curve-" + std::string(CURVE_NAMES[k]) + "\">\n";
        svg += "<text class=\"label\" x=\"" + number(left + 4) + "\" y=\"" + number(top + 14) +
               "\">" + say(curve_label(k)) + " (" + std::string(CURVE_UNITS[k]) + ")</text>\n";
        svg += "<text x=\"" + number(x0 - 4) + "\" y=\"" + number(y0 - 8) +
               "\" text-anchor=\"end\" fill=\"#555\">" + draught_unit + "</text>\n";
        svg += "<rect x=\"" + number(x0) + "\" y=\"" + number(y0) + "\" width=\"" +
               number(PLOT_WIDTH) + "\" height=\"" + number(PLOT_HEIGHT) +
               "\" fill=\"none\" stroke=\"#888\"/>\n";
        // The draught's scale up the side, its lines across the box.
        for (int i = 0; draughts.low + i * draughts.step <= draughts.high + draughts.step / 2;
             ++i) {
            const double d = draughts.low + i * draughts.step;
            const std::string y = number(page_y(d));
            for (const std::string& part :
                 {"<line x1=\"" + number(x0), "\" y1=\"" + y, "\" x2=\"" + number(x0 + PLOT_WIDTH),
                  "\" y2=\"" + y, std::string("\" stroke=\"#e4e4e4\"/><text x=\""), number(x0 - 4),
                  "\" y=\"" + number(page_y(d) + 4), std::string("\" text-anchor=\"end\">"),
                  figure(d, 6), std::string("</text>\n")}) {
                svg += part;
            }
        }
        if (formed.empty()) {
            svg += "<text x=\"" + number(x0 + PLOT_WIDTH / 2) + "\" y=\"" +
                   number(y0 + PLOT_HEIGHT / 2) + "\" text-anchor=\"middle\" fill=\"#b00\">" +
                   say(Text::text_particular_not_formed) + "</text>\n</g>\n";
            continue;
        }
        double low = formed.front().second;
        double high = low;
        for (const auto& [draught, value] : formed) {
            low = std::min(low, value);
            high = std::max(high, value);
        }
        const Scale values = scale_over(low, high);
        const auto page_x = [&](double value) {
            return x0 + (value - values.low) / (values.high - values.low) * PLOT_WIDTH;
        };
        // The figure's own scale along the bottom.
        for (int i = 0; values.low + i * values.step <= values.high + values.step / 2; ++i) {
            const double v = values.low + i * values.step;
            const std::string x = number(page_x(v));
            for (const std::string& part :
                 {"<line x1=\"" + x, "\" y1=\"" + number(y0), "\" x2=\"" + x,
                  "\" y2=\"" + number(bottom), "\" stroke=\"#e4e4e4\"/><text x=\"" + x,
                  "\" y=\"" + number(bottom + 16), std::string("\" text-anchor=\"middle\">"),
                  figure(v, 6), std::string("</text>\n")}) {
                svg += part;
            }
        }
        std::string line;
        for (const auto& [draught, value] : formed) {
            line +=
                (line.empty() ? "" : " ") + number(page_x(value)) + "," + number(page_y(draught));
        }
        svg += "<polyline class=\"curve\" points=\"" + line +
               "\" fill=\"none\" stroke=\"#0a58ca\" stroke-width=\"2\" "
               "stroke-linejoin=\"round\"/>\n";
        for (const auto& [draught, value] : formed) {
            svg += "<circle cx=\"" + number(page_x(value)) + "\" cy=\"" + number(page_y(draught)) +
                   "\" r=\"3\" fill=\"#0a58ca\" data-draught=\"" + exact(draught) +
                   "\" data-value=\"" + exact(value) + "\"/>\n";
        }
        svg += "</g>\n";
    }
    svg += "</svg>\n";
    return svg;
}

} // namespace check
