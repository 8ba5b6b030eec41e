// SPDX-License-Identifier: MIT
// The findings on the curve of half-breadths (curve_findings.hpp): which
// stations are outliers, which slip, swap, blank or shift explains them, and
// the value each station then most likely meant. The waterline is judged
// against those of real craft in curve.cpp; what each finding says is in
// curve_words.cpp. Every threshold admits every real hull in
// tests/hulls/correct and the correct hulls of the hull population.
#include "check/plausibility/curve_findings.hpp"

#include "check/plausibility/curve_words.hpp"
#include "check/value_text.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace check::plausibility {
namespace {

using hydro::STATIONS;

// A half-breadth above 1.5 times both neighbours is a spike, one below
// 1/1.6 of both a dip: a fair waterline has neither, as its only hump is its
// widest place, where the neighbours are nearly as wide.
constexpr double SPIKE = 1.5;
constexpr double DIP = 1.6;

// How far station k stands off the curve, or 0 when it is no outlier.
// The stations next to the ends may dip: a bulb or a transom breaks the
// waterline there. Columns' waterlines have no bulb or transom: they may not
// dip next to an end either.
double off_curve(const Waterline& y, std::size_t k, bool columns = false) {
    const Neighbours n = neighbours(k);
    const double low = std::min(y[n.left], y[n.right]);
    const double high = std::max(y[n.left], y[n.right]);
    const bool spike = high > 0.0 && y[k] > SPIKE * high;
    const bool dip =
        !n.end && low > 0.0 && (y[k] == 0.0 || ((columns || !near_an_end(k)) && y[k] < low / DIP));
    if (!spike && !dip) {
        return 0.0;
    }
    return y[k] == 0.0 ? std::numeric_limits<double>::infinity()
                       : std::fabs(std::log(y[k] / expected_at(y, k, AtAnEnd::next_station)));
}

// Returns the half-breadth the station most likely meant: the slip's fit,
// or the curve's value where no slip fits (or none is to be guessed).
double outlier(const FileCheck& check, const Waterline& original, double expected, std::size_t k,
               Findings& findings, bool guess_slip = true) {
    const double y = original[k];
    if (y == 0.0) {
        zero_finding(check, original, expected, k, findings);
        return expected;
    }
    if (guess_slip) {
        for (const DigitSlip& slip : DIGIT_SLIPS) {
            const double fitting = y * slip.factor;
            if (fitting > expected / DIP && fitting < expected * DIP) {
                return slip_finding(check, original, k, slip.undo, findings);
            }
        }
    }
    far_finding(check, original, expected, k, findings);
    return expected;
}

// A fall and rise again away from the ends: stations swapped, or entered
// in a wrong order. Named as a swap when swapping two neighbours makes the
// curve fair there.
void falls_and_rises(const FileCheck& check, const Waterline& y, Findings& findings) {
    const double widest = *std::max_element(y.begin(), y.end());
    const double tolerance = UNEVENNESS * widest;
    for (std::size_t k = 3; k + 3 < STATIONS; ++k) {
        if (!(y[k] < y[k - 1] - tolerance && y[k] < y[k + 1] - tolerance)) {
            continue;
        }
        std::optional<std::size_t> swapped_first;
        for (const std::size_t first : {k - 1, k}) {
            Waterline swapped = y;
            std::swap(swapped[first], swapped[first + 1]);
            if (monotonic(swapped, first - 1, first + 2, tolerance)) {
                swapped_first = first;
                break;
            }
        }
        falls_and_rises_finding(check, y, k, swapped_first, findings);
        return;
    }
}

// The worst outlier first; then it stands at the curve, so that its
// neighbours are judged by the curve and not by it. For waterlines with
// open water between stations (a semi-submersible's columns), which no
// fair curve runs through.
void spikes_and_dips(const FileCheck& check, const Waterline& original, Waterline& y,
                     std::array<bool, STATIONS>& explained, Waterline& meant, Findings& findings,
                     bool guess_slip = true) {
    constexpr int MOST_OUTLIERS = 4;
    // A semi-submersible's columns are alike: of a station and its
    // neighbour, each off the curve through the other, the one unlike the
    // columns' middle value is the slip, not the column's side beside it.
    const bool columns = has_open_water(y);
    for (int round = 0; round < MOST_OUTLIERS; ++round) {
        std::vector<double> widths;
        for (std::size_t k = 0; k < STATIONS; ++k) {
            if (columns && y[k] > 0.0) {
                widths.push_back(y[k]);
            }
        }
        double middle = 0.0;
        if (!widths.empty()) {
            const auto at = widths.begin() + static_cast<std::ptrdiff_t>(widths.size() / 2);
            std::nth_element(widths.begin(), at, widths.end());
            middle = *at;
        }
        std::size_t worst = STATIONS;
        double worst_off = 0.0;
        double worst_unlike = -1.0;
        for (std::size_t k = 0; k < STATIONS; ++k) {
            const double off = explained[k] ? 0.0 : off_curve(y, k, columns);
            if (off > 0.0 && middle > 0.0 && y[k] > 0.0) {
                // Of the columns' stations, the one most unlike their
                // middle value; one like it only where none is unlike.
                const double unlike = std::fabs(std::log(y[k] / middle));
                if (worst == STATIONS || unlike > worst_unlike) {
                    worst = k;
                    worst_unlike = unlike;
                }
                continue;
            }
            if (worst_unlike < 0.0 && off > worst_off) {
                worst = k;
                worst_off = off;
            }
        }
        if (worst == STATIONS) {
            break;
        }
        // At a column's side, open water on one hand, the column's own
        // width on the other is what the station would have.
        const Neighbours n = neighbours(worst);
        const bool side = !n.end && (y[n.left] == 0.0) != (y[n.right] == 0.0);
        const double expected =
            side ? std::max(y[n.left], y[n.right]) : expected_at(y, worst, AtAnEnd::next_station);
        meant[worst] = outlier(check, original, expected, worst, findings, guess_slip);
        explained[worst] = true;
        y[worst] = expected;
    }
}

// The spacing, draught, volume and multipliers that tell the families whose
// body the curve may be: none where one is unread or not positive.
std::optional<Body> body_of(const FileCheck& check) {
    Body p;
    const hydro::ShipParticulars& particulars = check.data.particulars;
    if (!check.hull) {
        return std::nullopt;
    }
    p.spacing = particulars.ordinate_spacing;
    p.draught = particulars.mean_draught;
    p.volume = check.hull->volume;
    for (std::size_t k = 0; k < STATIONS; ++k) {
        p.multipliers[k] = *multiplier(check, k).value;
    }
    if (!(p.spacing > 0.0) || !(p.draught > 0.0)) {
        return std::nullopt;
    }
    return p;
}

// Whether the waterline is stranger than any craft's, or, with the body
// known, than those of the families whose body it makes.
bool strange_curve(const Waterline& y, const std::optional<Body>& body) {
    return strangeness(y) > 1.0 || (body && strange_for_its_families(y, *body));
}

// Slips whose undone waterline is ordinary and about as fair as the
// likeliest's (its unfairness at most this share more) are named beside it,
// at most MOST_NAMED in all: the curve cannot tell them apart.
constexpr double AS_FAIR = 0.3;

// The waterline against those of real craft: while it is stranger than any,
// the single slip whose undoing makes it most ordinary is named, at the line
// of the value to correct, and undone, so that a second slip elsewhere is
// found on its own; slips about as fair are named beside it, and the finding
// then mends nothing. Where no slip makes it ordinary, no slip is guessed:
// the stations off the curve through their neighbours, or a fall and rise,
// are named as they stand, since no craft has such a waterline.
void ranked_slips(const FileCheck& check, const Waterline& original, Waterline& y,
                  std::array<bool, STATIONS>& explained, const std::array<bool, STATIONS>& follows,
                  Waterline& meant, Findings& findings) {
    constexpr int MOST_SLIPS = 4;
    const std::optional<Body> body = body_of(check);
    for (int round = 0; round < MOST_SLIPS && strange_curve(y, body); ++round) {
        const std::vector<CurveSlip> slips = curve_slips(y, explained, follows, body);
        if (slips.empty() || slips.front().strangeness > 1.0) {
            // Stranger than every craft's waterline, and no slip explains
            // it: its stations are named as they stand. A waterline only
            // unlike its families' is no craft's the checker can be sure of.
            if (strangeness(y) > 1.0) {
                spikes_and_dips(check, original, y, explained, meant, findings, false);
                falls_and_rises(check, y, findings);
            }
            return;
        }
        const CurveSlip& best = slips.front();
        const std::size_t k = best.station;
        std::vector<const CurveSlip*> tied;
        if (best.undo != Undo::fill) {
            for (auto other = slips.begin() + 1;
                 other != slips.end() && tied.size() + 1 < MOST_NAMED &&
                 other->strangeness <= 1.0 &&
                 other->unfairness <= best.unfairness * (1.0 + AS_FAIR);
                 ++other) {
                if (other->undo != Undo::fill) {
                    tied.push_back(&*other);
                }
            }
        }
        const Message others = others_said(check, original, tied);
        if (best.undo == Undo::swap) {
            swap_finding(check, original, k, findings, others);
            meant[k] = original[k + 1];
            meant[k + 1] = original[k];
            explained[k + 1] = true;
        } else if (best.undo == Undo::fill) {
            // At the curve's value: no slip of digits is guessed (a 0 has
            // none; a spike no slip explains has been weighed already).
            meant[k] = outlier(check, original, best.undone[k], k, findings, false);
        } else {
            meant[k] = slip_finding(check, original, k, best.undo, findings, others);
        }
        explained[k] = true;
        explain_slips(check, original, best, tied, findings);
        y = best.undone;
    }
}

// The 21 whole stations' offsets typed one after another into the 23
// places: the table ends in two blanks, station 1 1/2 holds station 2's
// value and station 20 station 21's. Named at station 20 1/2; the whole
// stations' values meant are those written one place earlier, the half
// stations' are not in the file.
bool typed_whole_stations(const FileCheck& check, const Waterline& original, Waterline& meant,
                          Findings& findings) {
    constexpr std::size_t LAST = STATIONS - 1;
    const auto blank = [&](std::size_t k) { return is_blank(half_breadth(check, k).field); };
    if (!blank(LAST) || !blank(LAST - 1) || blank(LAST - 2)) {
        return false;
    }
    typed_whole_stations_finding(check, original, findings);
    meant[0] = original[0];
    for (std::size_t k = 2; k < LAST - 1; ++k) {
        meant[k] = original[k - 1];
    }
    meant[LAST] = original[LAST - 2];
    meant[1] = expected_at(meant, 1);
    meant[LAST - 1] = expected_at(meant, LAST - 1);
    return true;
}

// A blank in the last place: a value left out, or a station skipped while
// typing, the rest one place early. Where the place before holds 0 after a
// waterline (an end's 0 one station early), it is named there.
void left_out_at_the_end(const FileCheck& check, const Waterline& original, Waterline& y,
                         std::array<bool, STATIONS>& explained, Waterline& meant,
                         Findings& findings) {
    constexpr std::size_t LAST = STATIONS - 1;
    if (explained[LAST] || !is_blank(half_breadth(check, LAST).field)) {
        return;
    }
    // (A hull without half-station offsets has 0 at both half stations.)
    const bool ends_early = original[LAST - 1] == 0.0 && original[LAST - 2] > 0.0 &&
                            (!explained[LAST - 1] || original[hydro::HALF_1_IN_FILE] != 0.0);
    const std::size_t k = ends_early ? LAST - 1 : LAST;
    left_out_at_the_end_finding(check, original, k, ends_early, findings);
    explained[LAST] = true;
    if (ends_early) {
        explained[LAST - 1] = true;
        y[LAST - 1] = fair_at(y, LAST - 1);
        meant[LAST - 1] = y[LAST - 1];
    } else {
        y[LAST] = fair_at(y, LAST);
        meant[LAST] = y[LAST];
    }
    const std::optional<Body> body = body_of(check);
    if (has_open_water(y) || !strange_curve(y, body)) {
        return;
    }
    // Strange as written: the station skipped whose return makes the
    // waterline ordinary, so that the shift is not also named as slips. The
    // places shifted run from the one skipped to the place named (the end's
    // 0 one station early is the last station's value, shifted too).
    for (std::size_t skipped = 1; skipped < k; ++skipped) {
        if (std::any_of(explained.begin() + static_cast<std::ptrdiff_t>(skipped),
                        explained.begin() + static_cast<std::ptrdiff_t>(k),
                        [](bool e) { return e; })) {
            continue;
        }
        Waterline back = original;
        for (std::size_t place = LAST; place > skipped; --place) {
            back[place] = original[place - 1];
        }
        back[skipped] = expected_at(back, skipped);
        if (!strange_curve(back, body)) {
            y = back;
            meant = back;
            std::fill(explained.begin() + static_cast<std::ptrdiff_t>(skipped), explained.end(),
                      true);
            return;
        }
    }
}

} // namespace

std::optional<Waterline> half_breadth_curve(const FileCheck& check, Findings& findings) {
    Waterline y{};
    for (std::size_t k = 0; k < STATIONS; ++k) {
        const std::optional<float>& value = half_breadth(check, k).value;
        if (!value || !std::isfinite(*value)) {
            return std::nullopt;
        }
        // A negative half-breadth is judged by its size: a sign slip must
        // not hide a decimal slip beside it.
        y[k] = std::fabs(*value);
    }
    const Waterline original = y;
    Waterline meant = y;
    // A station whose multiplier is 0 counts for nothing (a hull taken off
    // a lines plan at fewer stations): its half-breadth, 0 as often as not,
    // is not judged, and the curve runs straight across it between the
    // stations that count; so do the half stations of a hull without
    // half-station offsets. A slip undone at a neighbour moves them too.
    std::array<bool, STATIONS> follows{};
    for (std::size_t k = 0; k < STATIONS; ++k) {
        const std::optional<float>& m = multiplier(check, k).value;
        follows[k] = m && *m == 0.0f;
    }
    if (findings.found(FindingId::half_stations_without_offsets)) {
        follows[hydro::HALF_1_IN_FILE] = follows[hydro::HALF_20_IN_FILE] = true;
    }
    std::array<bool, STATIONS> explained = follows;
    follow_the_line(y, follows);
    if (typed_whole_stations(check, original, meant, findings)) {
        return meant;
    }
    left_out_at_the_end(check, original, y, explained, meant, findings);
    // Every other blank: a value left out, at the curve's value.
    for (std::size_t k = 0; k < STATIONS; ++k) {
        if (!explained[k] && original[k] == 0.0 && is_blank(half_breadth(check, k).field)) {
            const double fair = fair_at(y, k);
            meant[k] = outlier(check, original, fair, k, findings);
            explained[k] = true;
            y[k] = fair;
        }
    }
    if (has_open_water(y)) {
        spikes_and_dips(check, original, y, explained, meant, findings);
        falls_and_rises(check, y, findings);
    } else {
        ranked_slips(check, original, y, explained, follows, meant, findings);
    }
    return meant;
}

} // namespace check::plausibility
