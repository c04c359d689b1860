/*
 * Parallel combs are summed, then all-passes follow in series; the delay lines keep state, so each
 * channel needs its own instance.
 */
#include "Reverb.hpp"

// Size 1 gives feedback 0.98, still below 1, so the tail dies away.
Reverb::Reverb(double size, double damping, int spread) : feedback_(0.7 + 0.28 * size), damping_(damping) {
    for (int d : {1116, 1188, 1277, 1356, 1422, 1491})
        combs_.push_back({std::vector<double>(d + spread, 0.0)});
    for (int d : {556, 441, 341}) allPasses_.push_back({std::vector<double>(d + spread, 0.0)});
}

double Reverb::process(double x) {
    double out = 0;
    for (Comb& c : combs_) {
        double y = c.line[c.pos];
        // Low-passing inside the loop dulls each successive echo.
        c.store = y * (1 - damping_) + c.store * damping_;
        c.line[c.pos] = x * 0.1 + c.store * feedback_;
        c.pos = (c.pos + 1) % c.line.size();
        out += y;
    }
    for (AllPass& a : allPasses_) {
        double buffered = a.line[a.pos];
        a.line[a.pos] = out + buffered * 0.5;
        a.pos = (a.pos + 1) % a.line.size();
        out = buffered - out;
    }
    return out;
}
