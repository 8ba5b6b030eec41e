// SPDX-License-Identifier: MIT
// The hydrostatic calculation: waterplane area, KB, BM and GM of a hull from
// its particulars and the half-breadths of 23 stations.
#pragma once

#include <array>

namespace hydro {

// The four scalar inputs, in the order the hull data file gives them.
// Lengths share one unit; the displacement is the mass of sea water that
// corresponds to that unit through the density factor 1.025 (metres, tonnes).
struct ShipParticulars {
    float mean_draught = 0.0f;     // T
    float displacement = 0.0f;     // Delta
    float kg = 0.0f;               // height of the centre of gravity above the keel
    float ordinate_spacing = 0.0f; // h, distance between two whole stations
};

// Sea water, as the single-precision constant (bit pattern 0x3F833333): the
// displaced volume is the displacement divided by it. It enters the
// calculation widened to double, never as the decimal 1.025.
inline constexpr float DENSITY_FACTOR = 1.025f;

struct Station {
    float half_breadth = 0.0f;
    float multiplier = 0.0f; // Simpson multiplier, used as given
};

inline constexpr int WHOLE_STATIONS = 21;

// Stations 1 to 21 (whole[k] is station k + 1) and the half stations 1 1/2
// and 20 1/2. The split matters: the half stations are summed last.
struct StationTable {
    std::array<Station, WHOLE_STATIONS> whole{};
    Station half_1{};
    Station half_20{};
};

struct HydrostaticResults {
    float waterplane_area = 0.0f;
    float kb = 0.0f;
    float bm = 0.0f;
    float gm = 0.0f;
};

// Simpson's first rule over the 23 stations (both sides of the centreline),
// Morrish's approximation for KB, BM = I / V and GM = KB + BM - KG, with
// V = displacement / 1.025.
//
// Bit-exact contract: the sums and every intermediate are doubles, formed in
// station order 1, 2, ..., 21, 1 1/2, 20 1/2; each result is rounded to float
// once, when stored; KB uses the unrounded area; GM is formed from the stored
// KB and BM. Never fails: degenerate hulls give IEEE infinities and NaNs,
// for example a draught of 0 gives a NaN KB and GM.
//
// Box hull (T 4, displacement 4100, KG 3, h 5, all half-breadths 5, standard
// multipliers): area 1000, KB 2, BM 2.0833332538604736, GM 1.0833332538604736.
HydrostaticResults compute_hydrostatics(const ShipParticulars& particulars,
                                        const StationTable& stations);

} // namespace hydro
