#pragma once
// Second-order filters after the audio EQ cookbook. Coefficients can be set again at any time (for
// sweeps) without resetting the filter's memory.

class Biquad {
public:
    void lowPass(double freq, double q);
    void highPass(double freq, double q);
    void bandPass(double freq, double q);  // peak gain 1
    double process(double x) {
        double y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }

private:
    void set(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double z1_ = 0, z2_ = 0;
};
