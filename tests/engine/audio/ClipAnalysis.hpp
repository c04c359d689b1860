#pragma once
// Measurements of a synthesised clip that a listener would notice on a laptop or phone speaker:
// a one-sided waveform (DC offset), notes that stop dead instead of fading (a tick), and where the
// energy sits in frequency. Written from the textbook formulas, apart from the generator's own DSP,
// so that the library check does not grade the generator with its own tools.

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace clipcheck {

// A second-order section after the usual cookbook formulas (direct form I, double precision).
class Section {
public:
    static Section highPass(double freq, double rate) { return make(freq, rate, true); }
    static Section lowPass(double freq, double rate) { return make(freq, rate, false); }

    double operator()(double x) {
        double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_, x1_ = x;
        y2_ = y1_, y1_ = y;
        return y;
    }

private:
    static Section make(double freq, double rate, bool high) {
        const double w = 2 * std::numbers::pi * freq / rate, q = std::numbers::sqrt2 / 2;
        const double alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
        Section s;
        s.b0_ = (high ? (1 + c) / 2 : (1 - c) / 2) / a0;
        s.b1_ = (high ? -(1 + c) : 1 - c) / a0;
        s.b2_ = s.b0_;
        s.a1_ = -2 * c / a0;
        s.a2_ = (1 - alpha) / a0;
        return s;
    }
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// One channel of an interleaved buffer.
inline std::vector<double> channel(const std::vector<float>& samples, int channels, int c) {
    std::vector<double> out;
    out.reserve(samples.size() / channels);
    for (std::size_t i = c; i < samples.size(); i += channels) out.push_back(samples[i]);
    return out;
}

inline double energy(const std::vector<double>& x) {
    double e = 0;
    for (double v : x) e += v * v;
    return e;
}

// The signal through a fourth-order (two-section Butterworth-like) filter; `high` false is a low-pass.
inline std::vector<double> filtered(const std::vector<double>& x, double freq, double rate, bool high) {
    Section a = high ? Section::highPass(freq, rate) : Section::lowPass(freq, rate);
    Section b = a;
    std::vector<double> y(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) y[i] = b(a(x[i]));
    return y;
}

// The power spectrum by Welch's method: Hann-windowed frames of 4096 samples, half overlapping,
// averaged. Bin k is k * rate / 4096 Hz.
inline std::vector<double> powerSpectrum(const std::vector<double>& x) {
    constexpr std::size_t size = 4096;
    std::vector<double> power(size / 2 + 1, 0);
    std::vector<double> padded = x;
    if (padded.size() < size) padded.resize(size, 0);
    for (std::size_t at = 0; at + size <= padded.size(); at += size / 2) {
        std::vector<std::complex<double>> a(size);
        for (std::size_t i = 0; i < size; ++i)
            a[i] = padded[at + i] * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / size));
        // Iterative radix-2 transform.
        for (std::size_t i = 1, j = 0; i < size; ++i) {
            std::size_t bit = size >> 1;
            for (; j & bit; bit >>= 1) j ^= bit;
            j ^= bit;
            if (i < j) std::swap(a[i], a[j]);
        }
        for (std::size_t len = 2; len <= size; len <<= 1) {
            std::complex<double> w = std::polar(1.0, -2 * std::numbers::pi / static_cast<double>(len));
            for (std::size_t i = 0; i < size; i += len) {
                std::complex<double> v = 1;
                for (std::size_t k = 0; k < len / 2; ++k, v *= w) {
                    std::complex<double> u = a[i + k], t = a[i + k + len / 2] * v;
                    a[i + k] = u + t, a[i + k + len / 2] = u - t;
                }
            }
        }
        for (std::size_t k = 0; k <= size / 2; ++k) power[k] += std::norm(a[k]);
    }
    return power;
}

// Share of the energy between `low` and `high` Hz.
inline double bandShare(const std::vector<double>& spectrum, double rate, double low, double high) {
    const double binHz = rate / (2.0 * static_cast<double>(spectrum.size() - 1));
    double total = 0, in = 0;
    for (std::size_t k = 0; k < spectrum.size(); ++k) {
        double f = static_cast<double>(k) * binHz;
        total += spectrum[k];
        if (f >= low && f < high) in += spectrum[k];
    }
    return total > 0 ? in / total : 0;
}

struct Offset {
    double whole = 0;  // mean of every sample
    double worst = 0;  // largest mean over any 100 ms window that is not near silence
};

inline Offset dcOffset(const std::vector<double>& x, double rate) {
    Offset o;
    if (x.empty()) return o;
    double sum = 0, peak = 0;
    for (double v : x) sum += v, peak = std::max(peak, std::abs(v));
    o.whole = sum / static_cast<double>(x.size());
    const std::size_t w = static_cast<std::size_t>(rate / 10), hop = w / 2;
    for (std::size_t at = 0; at + w <= x.size(); at += hop) {
        double s = 0, e = 0;
        for (std::size_t i = at; i < at + w; ++i) s += x[i], e += x[i] * x[i];
        if (std::sqrt(e / w) < peak * 0.01) continue;
        o.worst = std::max(o.worst, std::abs(s / w));
    }
    return o;
}

struct Ending {
    double time = 0;   // seconds
    double level = 0;  // dB of what stopped, against the clip's loudest 10 ms
};

// Notes that stop dead. A note cut off mid-ring leaves a corner in the waveform, and a corner
// sprays energy over the whole spectrum: above 6 kHz, where a ringing note, a bell or a chord put
// almost nothing, one millisecond lights up far above the milliseconds around it. An onset does that
// too, but there the sound grows; at a cut it shrinks. A note faded out, or rung down below -60 dB,
// leaves no such flash. `level` is the flash against the clip's loudest 10 ms.
inline std::vector<Ending> abruptEndings(const std::vector<double>& x, double rate) {
    const std::size_t frame = static_cast<std::size_t>(rate / 1000);
    const std::size_t n = x.size() / frame;
    const std::vector<double> high = filtered(filtered(x, 6000, rate, true), 6000, rate, true);
    std::vector<double> flash(n, 0), power(n, 0);
    for (std::size_t k = 0; k < n; ++k) {
        for (std::size_t i = k * frame; i < (k + 1) * frame; ++i)
            power[k] += x[i] * x[i], flash[k] += high[i] * high[i];
        power[k] /= frame, flash[k] /= frame;
    }
    double loudest = 0;
    for (std::size_t k = 0; k + 10 <= n; ++k) {
        double s = 0;
        for (std::size_t j = k; j < k + 10; ++j) s += power[j];
        loudest = std::max(loudest, s / 10);
    }
    std::vector<Ending> out;
    if (loudest <= 0) return out;
    auto mean = [&](std::size_t from, std::size_t to) {
        double s = 0;
        for (std::size_t j = from; j < to; ++j) s += power[j];
        return s / static_cast<double>(to - from);
    };
    const std::size_t reach = 20;
    for (std::size_t k = reach; k + reach < n; ++k) {
        std::vector<double> around;
        for (std::size_t j = k - reach; j < k - 2; ++j) around.push_back(flash[j]);
        for (std::size_t j = k + 3; j <= k + reach; ++j) around.push_back(flash[j]);
        std::nth_element(around.begin(), around.begin() + around.size() * 9 / 10, around.end());
        double background = around[around.size() * 9 / 10];
        if (flash[k] < 30 * background || flash[k] < 1e-14 * loudest) continue;
        double before = mean(k - 10, k), after = mean(k + 1, k + 11);
        // A spark or a tick is loud in its own millisecond; a note that stops is not.
        if (after > before || power[k] > 1.5 * before) continue;
        out.push_back({static_cast<double>(k * frame) / rate, 10 * std::log10(flash[k] / loudest)});
        k += 5;  // one corner, one ending
    }
    return out;
}

// Seconds at the end of the clip during which every 10 ms stays 60 dB under its loudest 10 ms: time
// a player waits through for nothing.
inline double silentTail(const std::vector<double>& x, double rate) {
    const std::size_t w = static_cast<std::size_t>(rate / 100);
    std::vector<double> rms;
    for (std::size_t at = 0; at + w <= x.size(); at += w) {
        double e = 0;
        for (std::size_t i = at; i < at + w; ++i) e += x[i] * x[i];
        rms.push_back(std::sqrt(e / w));
    }
    double loudest = rms.empty() ? 0 : *std::max_element(rms.begin(), rms.end());
    std::size_t quiet = 0;
    while (quiet < rms.size() && rms[rms.size() - 1 - quiet] < loudest * 1e-3) ++quiet;
    return static_cast<double>(quiet * w) / rate;
}

}  // namespace clipcheck
