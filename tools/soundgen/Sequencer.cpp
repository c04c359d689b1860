/*
 * Sounds are mixed into two loop-length dry buffers as they are placed, and render reads those
 * without changing them, so it can be repeated with other room settings.
 */
#include "Sequencer.hpp"

#include "Reverb.hpp"

#include <cmath>
#include <numbers>

Sequencer::Sequencer(double bpm, int beats)
    : bpm_(bpm), length_(frames(60.0 / bpm * beats)), left_(length_, 0.0f), right_(length_, 0.0f) {}

void Sequencer::place(const Mono& sound, double at, double gain, double pan) {
    // Equal-power pan.
    double angle = (pan + 1) * std::numbers::pi / 4;
    std::size_t start = frames(at * secondsPerBeat()) % length_;
    // The sqrt2 keeps a centred sound at unit gain: pan 0 gives cos(pi/4) * sqrt2 = 1 on both
    // sides, while hard left gives 1.41 and 0.
    mixCircular(left_, sound, start, gain * std::cos(angle) * std::numbers::sqrt2);
    mixCircular(right_, sound, start, gain * std::sin(angle) * std::numbers::sqrt2);
}

void Sequencer::note(const Instrument& instrument, double at, double beats, double note, double velocity,
                     double pan) {
    place(instrument(midi(note), beats * secondsPerBeat(), velocity), at, 1.0, pan);
}

void Sequencer::hit(const std::function<Mono()>& make, double at, double gain, double pan) {
    place(make(), at, gain, pan);
}

std::vector<float> Sequencer::render(double wet, double roomSize) const {
    Reverb l(roomSize, 0.4, 0), r(roomSize, 0.4, 23);
    std::vector<float> out(length_ * 2);
    // Lap 0 only charges the reverbs' delay lines; lap 1 starts with that tail still ringing and
    // is the one written out.
    for (int lap = 0; lap < 2; ++lap) {
        for (std::size_t i = 0; i < length_; ++i) {
            double a = l.process(left_[i]), b = r.process(right_[i]);
            if (lap == 1) {
                out[2 * i] = static_cast<float>(left_[i] + wet * a);
                out[2 * i + 1] = static_cast<float>(right_[i] + wet * b);
            }
        }
    }
    return out;
}
