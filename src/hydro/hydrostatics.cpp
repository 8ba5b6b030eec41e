// SPDX-License-Identifier: MIT
#include "hydro/hydrostatics.hpp"

namespace hydro {
namespace {

// Running totals over the stations for one side of the hull; they must start at zero because
// add_station only adds to them.
struct SimpsonSums {
    double first_moment = 0.0; // sum of m * y
    double cubes = 0.0;        // sum of m * y^3
};

// The products are added unrounded; the cube is formed before the multiplier.
void add_station(SimpsonSums& sums, const Station& station) {
    const double y = station.half_breadth;
    const double m = station.multiplier;
    sums.first_moment = sums.first_moment + m * y;
    sums.cubes = sums.cubes + m * ((y * y) * y);
}

} // namespace

HydrostaticResults compute_hydrostatics(const ShipParticulars& particulars,
                                        const StationTable& stations) {
    SimpsonSums sums;
    for (const Station& station : stations.whole) {
        add_station(sums, station);
    }
    // Floating-point addition is not associative, so adding these in file order instead could
    // change the last bits of both sums.
    add_station(sums, stations.half_1);
    add_station(sums, stations.half_20);

    const double draught = particulars.mean_draught;
    const double displacement = particulars.displacement;
    const double density = DENSITY_FACTOR;
    // The factor 2 counts both sides of the centreline, for the area and for BM alike.
    const double two_h = static_cast<double>(particulars.ordinate_spacing) * 2.0;
    const double area = (sums.first_moment * two_h) / 3.0;

    HydrostaticResults results;
    results.waterplane_area = static_cast<float>(area);
    // The quotient is displaced volume over area times draught: 1 for a box, so draught 4 gives
    // 1.5 * 4/3 = 2.
    results.kb =
        static_cast<float>((2.5 - displacement / ((area * density) * draught)) * (draught / 3.0));
    // The 9 joins Simpson's 3 with the 3 of y^3/3: cubes 7500 and two_h 10 give an inertia of
    // 8333.3.
    results.bm = static_cast<float>((((sums.cubes * two_h) / 9.0) * density) / displacement);
    results.gm =
        static_cast<float>((static_cast<double>(results.bm) + static_cast<double>(results.kb)) -
                           static_cast<double>(particulars.kg));
    return results;
}

} // namespace hydro
