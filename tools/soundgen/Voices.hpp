#pragma once
// Building blocks several sounds share: each renders one mono event from its parameters. A ringing
// voice (bell, partials) is let go over the last part of its buffer, so that a note never stops dead
// while it still sounds: cut off at -20 dB, a bell ticks.

#include "Dsp.hpp"

#include <cstdint>
#include <initializer_list>

// A struck bell by two-operator FM: `ratio` sets how inharmonic it is, `index` how bright the strike,
// `tau` how long it rings (seconds).
Mono fmBell(double freq, double seconds, double ratio, double index, double tau);
// A sum of decaying sine partials (frequency ratios to `freq`), each higher one dying faster: metal,
// coins, bars.
Mono partials(double freq, double seconds, std::initializer_list<double> ratios, double tau,
              double attack = 0.0005);
// A chime whistle: tones at the given frequencies with breath noise, a small rise of pitch at the
// onset, held for `seconds`.
Mono whistle(std::initializer_list<double> freqs, double seconds, std::uint64_t seed);
// A blast: crack, falling low-passed roar, sub-bass thump. `size` 1 is a train boiler, more is deeper.
Mono blast(double seconds, double size, std::uint64_t seed);
// A short band of noise with a sharp strike: pops, ticks, chuffs, rattles.
Mono noiseBurst(double seconds, double freq, double q, double attack, double tau, std::uint64_t seed);
// A low thump whose pitch falls from `from` to `to` Hz.
Mono thump(double from, double to, double seconds, double tau);
