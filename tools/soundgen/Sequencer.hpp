#pragma once
// Renders a music loop: notes placed on a beat grid of a fixed number of beats, each note's sound
// added round the loop's end (a note or echo still ringing at the end sounds again at the start),
// then a stereo room run twice round the loop so its tail carries over the seam too. The result
// repeats with no seam at all.

#include "Dsp.hpp"

#include <functional>
#include <vector>

class Sequencer {
public:
    using Instrument = std::function<Mono(double freq, double seconds, double velocity)>;

    Sequencer(double bpm, int beats);
    double secondsPerBeat() const { return 60.0 / bpm_; }

    // A note of MIDI pitch `note` at beat `at` lasting `beats`; pan -1 left .. 1 right.
    void note(const Instrument& instrument, double at, double beats, double note, double velocity,
              double pan);
    // A sound that has no pitch (drums): `make` renders it.
    void hit(const std::function<Mono()>& make, double at, double gain, double pan);

    // Interleaved stereo, exactly `beats` long, with `wet` of the room.
    std::vector<float> render(double wet, double roomSize) const;

private:
    void place(const Mono& sound, double at, double gain, double pan);
    double bpm_;
    std::size_t length_;
    Mono left_, right_;
};
