// SPDX-License-Identifier: MIT
// The waterline's particulars beyond the four results: what a naval
// architect asks next of the same half-breadths, with the Simpson table
// they come from, so that a hand calculation can be checked line by line.
// tervox itself does not form them; the checker shows them.
#pragma once

#include "hydro/data_file.hpp"
#include "hydro/hydrostatics.hpp"

#include <array>
#include <optional>
#include <string_view>

namespace hydro {

// sin 1 degree, the double nearest to it (0.0174524064372835128...).
inline constexpr double SIN_ONE_DEGREE = 0.017452406437283512;

// A station's lever: its distance from station 11 in ordinate spacings, in
// file order (station 1: -10, 1 1/2: -9.5, ..., 20 1/2: +9.5, 21: +10).
inline constexpr std::array<double, STATIONS> STATION_LEVERS = [] {
    std::array<double, STATIONS> levers{};
    for (std::size_t k = 0; k < STATIONS; ++k) {
        levers[k] = STATION_POSITIONS[k] - static_cast<double>(LENGTH_IN_SPACINGS) / 2.0;
    }
    return levers;
}();

// One station's line of the Simpson table, y and m as tervox stores them.
struct WorkingRow {
    std::string_view station; // its label, as the report numbers it: "1", "1 1/2", ...
    double lever = 0.0;
    double half_breadth = 0.0; // y
    double multiplier = 0.0;   // m
    double m_y = 0.0;          // m y
    double m_y_lever = 0.0;    // m y lever
    double m_y_lever2 = 0.0;   // m y lever^2
    double y3 = 0.0;           // y^3, formed as (y y) y
    double m_y3 = 0.0;         // m y^3
};

// The table's sums, added in the calculation's order (stations 1 to 21,
// then 1 1/2 and 20 1/2), so that m_y and m_y3 are the calculation's own.
struct WorkingSums {
    double m_y = 0.0;
    double m_y_lever = 0.0;
    double m_y_lever2 = 0.0;
    double m_y3 = 0.0;
};

struct Working {
    std::array<WorkingRow, STATIONS> rows{}; // in file order
    WorkingSums sums;
};

// The particulars, each absent where it cannot be formed: a divisor of 0
// (a zero draught, displacement, waterplane or spacing), a result or an
// input that is not finite, the beam unknown. Lengths in the file's unit
// (metres), masses in tonnes.
struct WaterlineParticulars {
    std::optional<double> tpc;                  // tonnes per cm immersion, t/cm
    std::optional<double> fwa_mm;               // fresh water allowance, mm
    std::optional<double> cw;                   // waterplane coefficient
    std::optional<double> cb;                   // block coefficient
    std::optional<double> cvp;                  // vertical prismatic coefficient
    std::optional<double> lcf_from_midship;     // from station 11, + toward station 21
    std::optional<double> lcf_from_station_1;   // the same from station 1
    std::optional<double> i_t;                  // second moment about the centreline, m^4
    std::optional<double> i_l_midship;          // longitudinal, about station 11, m^4
    std::optional<double> i_f;                  // longitudinal, about the centre of flotation
    std::optional<double> km;                   // transverse metacentre above the keel
    std::optional<double> bml;                  // longitudinal metacentric radius
    std::optional<double> kml;                  // longitudinal metacentre above the keel
    std::optional<double> gml;                  // longitudinal metacentric height
    std::optional<double> mct_1cm;              // moment to change trim 1 cm, t m/cm
    std::optional<double> righting_moment_1deg; // righting moment at 1 degree heel, t m
};

// The particulars by name, in the order above: their names where a
// script reads them.
struct ParticularsMember {
    std::string_view name;
    std::optional<double> WaterlineParticulars::*figure;
};
inline constexpr std::array<ParticularsMember, 16> PARTICULARS_MEMBERS{{
    {"tpc", &WaterlineParticulars::tpc},
    {"fwa_mm", &WaterlineParticulars::fwa_mm},
    {"cw", &WaterlineParticulars::cw},
    {"cb", &WaterlineParticulars::cb},
    {"cvp", &WaterlineParticulars::cvp},
    {"lcf_from_midship", &WaterlineParticulars::lcf_from_midship},
    {"lcf_from_station_1", &WaterlineParticulars::lcf_from_station_1},
    {"i_t", &WaterlineParticulars::i_t},
    {"i_l_midship", &WaterlineParticulars::i_l_midship},
    {"i_f", &WaterlineParticulars::i_f},
    {"km", &WaterlineParticulars::km},
    {"bml", &WaterlineParticulars::bml},
    {"kml", &WaterlineParticulars::kml},
    {"gml", &WaterlineParticulars::gml},
    {"mct_1cm", &WaterlineParticulars::mct_1cm},
    {"righting_moment_1deg", &WaterlineParticulars::righting_moment_1deg},
}};

// What the particulars are formed from, as they enter (each a double).
struct ParticularsInputs {
    double draught = 0.0;      // T
    double displacement = 0.0; // Delta
    double kg = 0.0;
    double spacing = 0.0;       // h
    double density = 0.0;       // DENSITY_FACTOR widened: 1.0249999761581421
    double length = 0.0;        // L = 20 h
    std::optional<double> beam; // B, as the caller forms it
    double volume = 0.0;        // V = Delta / density
    double area = 0.0;          // A, the calculation's stored result
    double kb = 0.0;            // KB, stored
    double bm = 0.0;            // BM, stored
    double gm = 0.0;            // GM, stored
};

struct WaterlineFigures {
    ParticularsInputs inputs;
    WaterlineParticulars particulars;
    Working working;
};

// The particulars of the waterline that tervox computed `results` for:
//
//   TPC  (tonnes per cm immersion)        = density A / 100
//   FWA  (fresh water allowance, mm)      = Delta / (4 TPC)
//   Cw   (waterplane coefficient)         = A / (L B)
//   Cb   (block coefficient)              = V / (L B T)
//   Cvp  (vertical prismatic coefficient) = V / (A T)
//   LCF  (centre of flotation, from station 11, + toward station 21)
//                                         = h sum(m y lever) / sum(m y)
//   LCF from station 1                    = 10 h + LCF
//   I_T  (transverse second moment)       = (2/9) h sum(m y^3)
//   I_L  (longitudinal, about station 11) = (2/3) h^3 sum(m y lever^2)
//   I_F  (about the centre of flotation)  = I_L - A LCF^2 (parallel axes)
//   KM   (transverse metacentre above the keel)   = KB + BM
//   BML  (longitudinal metacentric radius)        = I_F / V
//   KML  (longitudinal metacentre above the keel) = KB + BML
//   GML  (longitudinal metacentric height)        = KML - KG
//   MCT 1 cm (moment to change trim)      = Delta GML / (100 L)
//   righting moment at 1 degree           = Delta GM sin 1 degree
//
// by Simpson's first rule with the file's multipliers as tervox uses them
// (the sums of the Working table), with L = 20 h, V = Delta / density and
// A, KB, BM and GM the stored floats of `results`. The density, in TPC as
// in V, is the calculation's DENSITY_FACTOR widened to double, never the
// decimal 1.025, so that V is the volume behind tervox's BM. `beam` is B, twice the widest
// half-breadth: the caller's, absent where it knows none (then Cw and Cb are absent). Which end is
// the bow the file does not say, so the centre of flotation is given from the stations.
//
// Box hull (T 4, Delta 4100, KG 3, h 5, every half-breadth 5, standard
// multipliers, B 10): sum(m y) 300, sum(m y lever) 0, sum(m y lever^2)
// 10000, sum(m y^3) 7500; TPC 10.25, FWA 100 mm, Cw 1, Cb and Cvp 1 to
// single precision (V 4000.0000930...), LCF 0 (station 1: 50), I_T 8333.33,
// I_L = I_F = B L^3 / 12 = 833333.33, BML = L^2 / (12 T) = 208.333, KML
// 210.333, GML 207.333, KM 4.083, MCT 1 cm 85.007, righting moment 77.518.
WaterlineFigures waterline_figures(const ShipParticulars& particulars, const StationTable& stations,
                                   const HydrostaticResults& results, std::optional<double> beam);

} // namespace hydro
