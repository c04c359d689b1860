#pragma once
// A small Schroeder room (four damped combs, two all-passes) for a sense of space. Left and right use
// slightly different delays so a stereo pair of them sounds wide.

#include <vector>

class Reverb {
public:
    // `size` 0..1 scales the comb feedback (longer tail), `damping` 0..1 darkens it.
    Reverb(double size, double damping, int spread = 0);
    double process(double x);

private:
    struct Comb {
        std::vector<double> line;
        std::size_t pos = 0;
        double store = 0;
    };
    struct AllPass {
        std::vector<double> line;
        std::size_t pos = 0;
    };
    std::vector<Comb> combs_;
    std::vector<AllPass> allPasses_;
    double feedback_, damping_;
};
