#pragma once
// Plain helpers the recipes share: buffers of mono samples at one rate, envelopes, edges, mixing,
// and the level stage every clip goes through (loudness target, then a limiter for the peaks).

#include <cstddef>
#include <vector>

constexpr int kRate = 44100;

using Mono = std::vector<float>;

std::size_t frames(double seconds);
Mono silence(double seconds);

// exp(-t / tau) for t >= 0, 0 before.
double decay(double t, double tau);
// A raised-cosine rise over `attack` seconds, then exp decay with time constant `tau`.
double strike(double t, double attack, double tau);
// 0 -> 1 -> 0 trapezoid with raised-cosine ramps: `attack` up, hold until `length - release`.
double gate(double t, double attack, double release, double length);
// Frequency of a MIDI note (69 = A4 = 440 Hz).
double midi(double note);

// Raised-cosine fades at the two ends, so that no clip starts or stops on a jump.
void fadeEdges(Mono& x, double inSeconds, double outSeconds);
// Lets a ringing note go: a raised-cosine fade over the last 30 % of the buffer (30 ms to 0.25 s).
void release(Mono& x);
// Removes what the ear cannot hear but a small speaker's cone wastes its travel on: a second-order
// high-pass at `freq` Hz, so that no clip sits off centre (a one-sided waveform).
void highPass(Mono& x, double freq);
// Adds `src` x `gain` into `dst` starting at `at` seconds; `dst` grows to hold it.
void mixInto(Mono& dst, const Mono& src, double at, double gain = 1);
// Adds `src` into `dst` wrapping round its end, for seamless loops.
void mixCircular(Mono& dst, const Mono& src, std::size_t at, double gainValue);
// Gentle saturation for grit; unity gain for small signals.
void saturate(Mono& x, double drive);
// The run at the end that stays below `belowPeakDb` under the buffer's peak is cut down to `keep`
// seconds.
void trimTail(Mono& x, double belowPeakDb, double keep);

// Brings interleaved samples to `targetLufs` and keeps every peak at or below `ceiling` (a ratio of
// full scale), with a look-ahead limiter that never clips. `circular` treats the buffer as a loop,
// so the limiter's gain runs on across the seam.
void level(std::vector<float>& samples, int channels, double targetLufs, double ceiling, bool circular);
