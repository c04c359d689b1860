// The three music loops, written out note by note on a Sequencer. Instruments are small synthesised
// voices; drums are noise and swept sines.

#include "Biquad.hpp"
#include "Dsp.hpp"
#include "Oscillator.hpp"
#include "Rng.hpp"
#include "Sequencer.hpp"
#include "SoundLibrary.hpp"
#include "Voices.hpp"

#include <array>
#include <cmath>
#include <numbers>

namespace {

// The cast comes before the division, so the result keeps its fraction even if kRate is a whole
// number. The held voices below take their envelope time from it, one sample at a time.
double timeOf(std::size_t i) {
    return static_cast<double>(i) / kRate;
}

// --- instruments: (frequency, held seconds, velocity) -> mono note with its own release -------------

Mono marimba(double f, double, double v) {
    // The held time has no parameter name because it is not used: a struck bar rings for its own
    // span however long the score holds it. The parameter stays so that every instrument has the
    // same signature and can be handed to Sequencer::note. musicBox and glocken work the same way.
    Mono out = partials(f, 0.9, {1, 3.99, 10.1}, 0.28, 0.001);
    for (float& s : out) s *= static_cast<float>(v);
    fadeEdges(out, 0, 0.05);
    return out;
}

Mono musicBox(double f, double, double v) {
    Mono out = partials(f, 1.6, {1, 2.0, 5.43}, 0.6, 0.0008);
    for (float& s : out) s *= static_cast<float>(v);
    fadeEdges(out, 0, 0.1);
    return out;
}

Mono glocken(double f, double, double v) {
    Mono out = partials(f, 1.2, {1, 2.76, 5.4}, 0.45, 0.0006);
    for (float& s : out) s *= static_cast<float>(v);
    fadeEdges(out, 0, 0.1);
    return out;
}

// A soft flute-like lead: triangle and sine with delayed vibrato and breath.
Mono flute(double f, double held, double v) {
    // The extra 0.12 s is tail added after the held time, so a note is longer than the score asks
    // for and can run into the next one.
    double length = held + 0.12;
    Mono out = silence(length);
    Oscillator tri, sine, lfo;
    // The seed comes from the pitch, so repeated notes at one frequency start from the same breath
    // noise and the output stays reproducible: 440 Hz gives 44000.
    Rng rng(static_cast<std::uint64_t>(f * 100));
    Biquad breath;
    breath.bandPass(f * 2, 3);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = timeOf(i);
        // Vibrato depth ramps from nothing to 0.6 percent of the pitch over the first 0.3 s, so
        // short notes stay nearly straight. At 0.15 s the depth is half, 0.3 percent.
        double vib = 1 + 0.006 * std::min(1.0, t / 0.3) * lfo.sine(5.2);
        double s =
            0.6 * tri.triangle(f * vib) + 0.5 * sine.sine(f * vib) + 0.15 * breath.process(rng.noise());
        out[i] = static_cast<float>(v * s * gate(t, 0.04, 0.1, length));
    }
    return out;
}

// Warm pad: three detuned saws through a low-pass, slow to rise and fall.
Mono pad(double f, double held, double v) {
    double length = held + 0.6;
    Mono out = silence(length);
    // The three saws get different starting values so that they do not begin in step with each
    // other.
    Oscillator a(0.1), b(0.4), c(0.7);
    Biquad tone;
    tone.lowPass(f * 3, 0.6);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = timeOf(i);
        // The outer saws sit 0.3 percent either side of the note. At 220 Hz they run at 219.34 and
        // 220.66, so each beats slowly against the centre one, about two times in three seconds.
        double s = a.saw(f * 0.997) + b.saw(f) + c.saw(f * 1.003);
        // Dividing by 3 averages the saws, so the velocity means much the same as for a single
        // oscillator. Change the divisor if a saw is added or removed.
        out[i] = static_cast<float>(v * tone.process(s) / 3 * gate(t, 0.35, 0.6, length));
    }
    return out;
}

// Strings for the story: like the pad, brighter, with a slow vibrato.
Mono strings(double f, double held, double v) {
    double length = held + 0.8;
    Mono out = silence(length);
    Oscillator a(0.2), b(0.5), c(0.8), lfo;
    Biquad tone;
    // The cutoff follows the note, at five times its frequency against three for the pad, which
    // lets more harmonics through at every pitch.
    tone.lowPass(f * 5, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = timeOf(i);
        double vib = 1 + 0.003 * lfo.sine(4.8);
        // All three saws share one vibrato factor, so the ratios between them, and with them the
        // detuning, stay fixed while the pitch sways.
        double s = a.saw(f * 0.996 * vib) + b.saw(f * vib) + c.saw(f * 1.004 * vib);
        out[i] = static_cast<float>(v * tone.process(s) / 3 * gate(t, 0.5, 0.8, length));
    }
    return out;
}

// Round bass: sine with a little saw for definition, plucked envelope.
Mono bass(double f, double held, double v) {
    double length = held + 0.08;
    Mono out = silence(length);
    Oscillator sine, saw;
    Biquad tone;
    tone.lowPass(f * 4, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = timeOf(i);
        // Only the saw goes through the low-pass. The sine carries the fundamental untouched, and
        // the 0.3 keeps the saw's harmonics below it.
        double s = sine.sine(f) + 0.3 * tone.process(saw.saw(f));
        // Two envelopes multiply here: the gate opens and closes the note, while the second factor
        // gives the pluck. Its constant 0.6 keeps a long note sounding after the decaying 0.4 part
        // has died away.
        out[i] = static_cast<float>(v * s * gate(t, 0.005, 0.06, length) * (0.6 + 0.4 * decay(t, 0.3)));
    }
    return out;
}

// Plucked string by Karplus-Strong: a noise burst circulating in a damped delay line.
Mono pluck(double f, double held, double v) {
    double length = held + 0.3;
    Mono out = silence(length);
    // The delay line holds one cycle of the note, cut down to whole samples. At a rate of 44100,
    // 440 Hz needs 100.2 samples and gets 100. The frequency must be positive and no higher than
    // kRate, because a period of zero would break the modulo below.
    std::size_t period = static_cast<std::size_t>(kRate / f);
    std::vector<double> line(period);
    Rng rng(static_cast<std::uint64_t>(f * 7));
    for (double& s : line) s = rng.noise();
    // The string starts centred: the averaging loop keeps whatever offset the burst has for as long
    // as the note rings.
    double offset = 0;
    // The mean has to be complete before anything is subtracted, hence two separate loops over the
    // line.
    for (double s : line) offset += s / static_cast<double>(period);
    for (double& s : line) s -= offset;
    double prev = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        std::size_t k = i % period;
        double s = line[k];
        // Each slot is replaced by the average of itself and the sample played just before it,
        // which dulls high harmonics faster than low ones. The averaging also adds half a sample
        // of delay, so a 100-sample line repeats about every 100.5 samples. The factor 0.996 is
        // the loss per trip: after 100 trips even the slowest parts are down to about 0.67.
        line[k] = 0.996 * 0.5 * (s + prev);
        // The old value is kept, not the damped one just written. It carries across the wrap from
        // the last slot to the first, so the line behaves as a closed loop.
        prev = s;
        out[i] = static_cast<float>(v * s * gate(timeOf(i), 0.002, 0.15, length));
    }
    return out;
}

// Harp for the story: a softer, longer pluck.
Mono harp(double f, double held, double v) {
    // The pluck adds its own 0.3 s, so a harp note lasts 1.1 s beyond the held time. Velocity is
    // already applied there and must not be applied again after the filter.
    Mono out = pluck(f, held + 0.8, v);
    Biquad soft;
    soft.lowPass(f * 6, 0.7);
    for (float& s : out) s = static_cast<float>(soft.process(s));
    return out;
}

// --- drums ------------------------------------------------------------------------------------------

Mono kick() {
    // There is no noise and no seed, so every kick is identical and differs only in the level
    // given to Sequencer::hit.
    return thump(140, 48, 0.35, 0.09);
}
Mono snare(std::uint64_t seed) {
    Mono x = noiseBurst(0.2, 2500, 0.6, 0.001, 0.05, seed);
    // The swept tone is mixed under the noise at half level to give the drum a body. The seed
    // changes only the noise part.
    mixInto(x, thump(220, 180, 0.1, 0.03), 0, 0.5);
    return x;
}
Mono hat(std::uint64_t seed) {
    return noiseBurst(0.06, 8000, 1.2, 0.0005, 0.012, seed);
}
Mono brush(std::uint64_t seed) {
    return noiseBurst(0.12, 3500, 0.7, 0.01, 0.035, seed);
}

using Chord = std::array<int, 4>;  // root (bass octave), then three chord tones (middle octave)

// --- menu: C major, 96 BPM, 16 bars: the tune, then an answer over new chords ----------------------

Sound menuMusic() {
    // Positions and lengths in the score are in beats. The 64 beats are 16 bars of 4, which at 96
    // BPM last 40 seconds, so the tempo, the bar count and this total must change together.
    Sequencer s(96, 64);
    // Numbers are MIDI notes, where 60 is middle C and 12 is an octave. The upper three tones are
    // inverted to stay between 57 and 67, so the harmony moves by small steps. The last bar adds
    // 65 to the G chord, a seventh that pulls back to the C at the start.
    const Chord chords[16] = {{36, 60, 64, 67}, {45, 57, 60, 64}, {41, 57, 60, 65}, {43, 59, 62, 67},
                              {36, 60, 64, 67}, {45, 57, 60, 64}, {38, 57, 62, 65}, {43, 59, 62, 67},
                              {41, 57, 60, 65}, {43, 59, 62, 67}, {40, 59, 64, 67}, {45, 57, 60, 64},
                              {38, 57, 62, 65}, {43, 59, 62, 67}, {36, 60, 64, 67}, {43, 59, 62, 65}};
    // Each row is start beat, note, length in beats. Every row starts where the one before it ends
    // and the last ends on beat 64, so a changed length means moving the next start too.
    const double melody[][3] = {{0, 76, 1},
                                {1, 79, 1},
                                {2, 84, 1.5},
                                {3.5, 83, 0.5},
                                {4, 81, 1},
                                {5, 76, 1},
                                {6, 81, 1},
                                {7, 84, 1},
                                {8, 77, 1.5},
                                {9.5, 79, 0.5},
                                {10, 81, 1},
                                {11, 77, 1},
                                {12, 79, 1},
                                {13, 74, 1},
                                {14, 71, 1},
                                {15, 74, 1},
                                {16, 76, 1},
                                {17, 79, 1},
                                {18, 84, 1},
                                {19, 88, 1},
                                {20, 86, 1.5},
                                {21.5, 84, 0.5},
                                {22, 81, 2},
                                {24, 77, 1},
                                {25, 81, 1},
                                {26, 86, 1},
                                {27, 84, 1},
                                {28, 83, 1.5},
                                {29.5, 81, 0.5},
                                {30, 79, 1},
                                {31, 74, 1},
                                // The answer: the same breath, higher and over the subdominant.
                                {32, 77, 1},
                                {33, 81, 1},
                                {34, 84, 1.5},
                                {35.5, 81, 0.5},
                                {36, 83, 1},
                                {37, 79, 1},
                                {38, 74, 2},
                                {40, 76, 1},
                                {41, 79, 1},
                                {42, 83, 1.5},
                                {43.5, 81, 0.5},
                                {44, 79, 1},
                                {45, 76, 2},
                                {47, 72, 1},
                                {48, 74, 1},
                                {49, 77, 1},
                                {50, 81, 1},
                                {51, 84, 1},
                                {52, 83, 1.5},
                                {53.5, 81, 0.5},
                                {54, 79, 2},
                                {56, 76, 1},
                                {57, 79, 1},
                                {58, 84, 1},
                                {59, 88, 1},
                                {60, 86, 1.5},
                                {61.5, 84, 0.5},
                                {62, 83, 1},
                                {63, 79, 1}};
    // Notes are held for nine tenths of their written length, so that repeated and neighbouring
    // notes stay separate: a 1.5-beat row is held for 1.35 beats.
    for (auto& m : melody) s.note(flute, m[0], m[2] * 0.9, m[1], 0.5, 0.15);
    for (int bar = 0; bar < 16; ++bar) {
        const Chord& c = chords[bar];
        const bool answer = bar >= 8;
        double b = bar * 4;
        // The three chord tones are spread across the stereo field at -0.4, 0 and 0.4.
        for (int k = 1; k < 4; ++k) s.note(pad, b, 3.8, c[k], 0.12, -0.4 + 0.4 * (k - 1));
        // Both figures are rebuilt from the bar's chord. For the first chord the rising one gives
        // 60 64 67 72 67 64 60 64 and the falling one 72 67 64 67 60 64 67 76.
        const int up[8] = {c[1], c[2], c[3], c[1] + 12, c[3], c[2], c[1], c[2]};
        const int down[8] = {c[1] + 12, c[3], c[2], c[3], c[1], c[2], c[3], c[2] + 12};
        const int* arp = answer ? down : up;
        for (int e = 0; e < 8; ++e) s.note(marimba, b + 0.5 * e, 0.5, arp[e], e % 2 ? 0.25 : 0.35, -0.35);
        s.note(bass, b, 1.4, c[0], 0.6, 0);
        s.note(bass, b + 1.5, 0.4, c[0], 0.45, 0);
        // Seven semitones above the root is the fifth: with a root of 36 the bass moves to 43.
        s.note(bass, b + 2, 0.9, c[0] + 7, 0.5, 0);
        s.note(bass, b + 3, 0.9, c[0] + (answer ? 4 : 12), 0.45, 0);
        s.hit(kick, b, 0.5, 0);
        s.hit(kick, b + 2, 0.4, 0);
        if (answer) s.hit(kick, b + 3.5, 0.25, 0);
        for (int e = 0; e < 8; ++e) {
            // Each stroke has its own seed, 1000 to 1127 over the loop, so no two hats are meant
            // to share a noise pattern. The snares use ranges starting at 2000, 2100 and 2200.
            std::uint64_t seed = 1000 + bar * 8 + e;
            // Sequencer::hit takes a drum without arguments, so the lambda binds the seed, copying
            // it by value. The offbeat eighths are the louder ones.
            s.hit([seed] { return hat(seed); }, b + 0.5 * e, e % 2 ? 0.1 : 0.05, 0.3);
        }
        s.hit([bar] { return snare(2000 + bar); }, b + 1, 0.12, 0.1);
        s.hit([bar] { return snare(2100 + bar); }, b + 3, 0.12, 0.1);
    }
    // A small snare run into the top of the loop.
    for (int k = 0; k < 3; ++k)
        s.hit([k] { return snare(2200 + k); }, 63.25 + 0.25 * k, 0.06 + 0.03 * k, 0.1);
    return {s.render(0.22, 0.6), 2, true};
}

// --- level: D minor, 112 BPM, 16 bars, a train-rhythm groove -----------------------------------------

Sound levelMusic() {
    // 64 beats at 112 BPM last about 34.3 seconds.
    Sequencer s(112, 64);
    const Chord chords[16] = {{38, 62, 65, 69}, {38, 62, 65, 69}, {46, 62, 65, 70}, {48, 64, 67, 72},
                              {38, 62, 65, 69}, {38, 62, 65, 69}, {43, 62, 67, 70}, {45, 61, 64, 69},
                              {46, 62, 65, 70}, {48, 64, 67, 72}, {45, 60, 64, 69}, {38, 62, 65, 69},
                              {43, 62, 67, 70}, {46, 62, 65, 70}, {45, 61, 64, 69}, {45, 61, 64, 67}};
    // Bass figures: the plain drive, one that climbs (bars 5 and 6 answer bars 1 and 2), and the
    // walking one of the second half.
    const int drive[8] = {0, 0, 7, 0, 12, 0, 7, 10};
    // The entries of all three figures are semitones above the bar's root, one for each eighth
    // note.
    const int climb[8] = {0, 3, 5, 7, 12, 10, 7, 5};
    const int walk[8] = {0, 7, 12, 7, 0, 5, 7, 10};
    for (int bar = 0; bar < 16; ++bar) {
        const Chord& c = chords[bar];
        double b = bar * 4;
        // Bars count from zero here: 8 and up walk, 4 and 5 climb, and the rest drive.
        const int* line = bar >= 8 ? walk : bar == 4 || bar == 5 ? climb : drive;
        for (int e = 0; e < 8; ++e) {
            // The last bar of each half keeps the first four steps of its figure, then falls by
            // semitones through 7, 6, 5, 4. In bar 7, with root 45, that ends 52 51 50 49, leading
            // into the next section.
            int step = bar == 7 || bar == 15 ? (e < 4 ? line[e] : 7 - (e - 4)) : line[e];
            s.note(bass, b + 0.5 * e, 0.4, c[0] + step, e % 2 ? 0.4 : 0.55, 0);
        }
        // Offbeat chord stabs on a plucked string; in the second half they skip ahead on the last
        // eighth of each bar.
        for (double at : {0.5, 1.5, 2.5, 3.5}) {
            for (int k = 1; k < 4; ++k) s.note(pluck, b + at, 0.3, c[k], 0.18, 0.35);
        }
        if (bar >= 8) {
            // Beat 3.75 is the last sixteenth of the bar, just ahead of the next downbeat. The
            // chord sounds an octave up and quieter than the regular stabs.
            for (int k = 1; k < 4; ++k) s.note(pluck, b + 3.75, 0.2, c[k] + 12, 0.1, 0.4);
        }
        for (int k = 1; k < 4; ++k) s.note(pad, b, 3.8, c[k] - 12, 0.07, -0.3);
        // Wheels on rail joints: brushed sixteenths, accented like "chugga-chugga".
        const double accents[4] = {1.0, 0.35, 0.6, 0.35};
        for (int q = 0; q < 16; ++q) {
            // Sixteen strokes a bar give seeds 3000 to 3255, clear of the snare seeds that start
            // at 4000.
            std::uint64_t seed = 3000 + bar * 16 + q;
            s.hit([seed] { return brush(seed); }, b + 0.25 * q, 0.16 * accents[q % 4], -0.2);
        }
        s.hit(kick, b, 0.55, 0);
        s.hit(kick, b + 2, 0.5, 0);
        s.hit(kick, b + 2.75, 0.25, 0);
        s.hit([bar] { return snare(4000 + bar); }, b + 1, 0.2, 0.05);
        s.hit([bar] { return snare(4100 + bar); }, b + 3, 0.2, 0.05);
    }
    // A small glockenspiel motif every other bar, answered a step lower; after the turn a second
    // motif that falls where the first one rose.
    const double motif[][3] = {{0, 81, 0.5}, {0.5, 86, 0.5}, {1, 89, 1}, {2.5, 88, 0.5}, {3, 86, 1}};
    const double reply[][3] = {{0, 89, 0.5}, {0.5, 88, 0.5}, {1, 86, 1}, {2, 84, 0.5}, {2.5, 81, 1.5}};
    // Rows are beat within the bar, note, length. The glockenspiel ignores the length, so here it
    // only documents the phrase.
    const double echo[][3] = {{0, 81, 0.5}, {0.5, 84, 0.5}, {1, 88, 0.5}, {1.5, 89, 1}, {3, 88, 1}};
    for (int bar = 0; bar < 8; bar += 2) {
        // Bar 0 plays the motif as written, bars 2 and 6 play it two semitones lower, and bar 4
        // switches to the other phrase, which takes no shift.
        int shift = bar == 2 || bar == 6 ? -2 : 0;
        if (bar == 4) {
            for (auto& m : echo) s.note(glocken, bar * 4 + m[0], m[2], m[1], 0.35, 0.4);
        } else {
            for (auto& m : motif) s.note(glocken, bar * 4 + m[0], m[2], m[1] + shift, 0.35, 0.4);
        }
    }
    // One transposition in semitones for each reply, in bars 8, 10, 12 and 14. The opening 89
    // becomes 86, 88, 89 and 87.
    const int replyShift[4] = {-3, -1, 0, -2};
    for (int k = 0; k < 4; ++k) {
        // The bar index is turned into beats before the row's offset is added: for k = 1 the
        // phrase starts at beat 40. It is panned opposite the first-half motif.
        for (auto& m : reply) s.note(glocken, (8 + 2 * k) * 4 + m[0], m[2], m[1] + replyShift[k], 0.33, -0.4);
    }
    return {s.render(0.15, 0.45), 2, true};
}

// --- story: F major waltz, 76 BPM, 16 bars of 3 -----------------------------------------------------

Sound storyMusic() {
    // In waltz time 48 beats make 16 bars of 3, about 37.9 seconds at 76 BPM.
    Sequencer s(76, 48);
    // Both verses end on a C chord with 70 added, the seventh, which leads back to a new phrase:
    // the second verse, or the start of the loop.
    const Chord chords[16] = {{41, 60, 65, 69}, {38, 62, 65, 69}, {46, 62, 65, 70}, {48, 60, 64, 67},
                              {41, 60, 65, 69}, {38, 62, 65, 69}, {43, 62, 67, 70}, {48, 60, 64, 70},
                              {46, 62, 65, 70}, {48, 60, 64, 67}, {45, 60, 64, 69}, {38, 62, 65, 69},
                              {43, 62, 67, 70}, {48, 60, 64, 67}, {41, 60, 65, 69}, {48, 60, 64, 70}};
    const double melody[][3] = {{0, 81, 1},
                                {1, 84, 1},
                                {2, 89, 1},
                                {3, 88, 1.5},
                                {4.5, 86, 0.5},
                                {5, 81, 1},
                                {6, 86, 1},
                                {7, 89, 1},
                                {8, 86, 1},
                                {9, 84, 2},
                                {11, 79, 1},
                                {12, 81, 1},
                                {13, 84, 1},
                                {14, 89, 1},
                                {15, 93, 1.5},
                                {16.5, 91, 0.5},
                                {17, 89, 1},
                                {18, 91, 1},
                                {19, 86, 1},
                                {20, 82, 1},
                                {21, 84, 1},
                                {22, 82, 1},
                                {23, 79, 1},
                                // The second verse climbs higher and comes home by step.
                                {24, 86, 1},
                                {25, 89, 1},
                                {26, 94, 1},
                                {27, 91, 2},
                                {29, 88, 1},
                                {30, 88, 1},
                                {31, 84, 1},
                                {32, 81, 1},
                                {33, 86, 2},
                                {35, 81, 1},
                                {36, 82, 1},
                                {37, 86, 1},
                                {38, 91, 1},
                                {39, 89, 1.5},
                                {40.5, 88, 0.5},
                                {41, 86, 1},
                                {42, 84, 1},
                                {43, 81, 1},
                                {44, 77, 1},
                                {45, 79, 1},
                                {46, 82, 1},
                                {47, 88, 1}};
    // The full length is passed, without the flute's shortening, because musicBox ignores it and
    // rings for its fixed time.
    for (auto& m : melody) s.note(musicBox, m[0], m[2], m[1], 0.45, 0.2);
    for (int bar = 0; bar < 16; ++bar) {
        const Chord& c = chords[bar];
        double b = bar * 3;
        s.note(harp, b, 1, c[0], 0.45, -0.25);
        if (bar < 8) {
            s.note(harp, b + 1, 1, c[1], 0.3, -0.3);
            s.note(harp, b + 1, 1, c[2], 0.3, -0.3);
            s.note(harp, b + 2, 1, c[2], 0.3, -0.3);
            s.note(harp, b + 2, 1, c[3], 0.3, -0.3);
        } else {
            // The harp rolls its chords upwards in the second verse.
            s.note(harp, b + 1, 1, c[1], 0.3, -0.3);
            // The roll puts one tone on each half beat from b + 1, ending with the lowest chord
            // tone an octave up. For the chord 62 65 70 that is 62, 65, 70, 74.
            s.note(harp, b + 1.5, 1, c[2], 0.28, -0.2);
            s.note(harp, b + 2, 1, c[3], 0.3, -0.3);
            s.note(harp, b + 2.5, 0.5, c[1] + 12, 0.22, -0.1);
        }
        // The strings play the same chord an octave down, panned 0.45, 0.15 and -0.15, away from
        // the harp on the left.
        for (int k = 1; k < 4; ++k) s.note(strings, b, 2.9, c[k] - 12, 0.1, 0.45 - 0.3 * (k - 1));
    }
    return {s.render(0.35, 0.75), 2, true};
}

}  // namespace

// Each entry pairs a name and a description with the function itself, not a call to it, so
// building this list synthesises nothing. The loops have internal linkage, so a new one can be
// reached from other files only by adding it here. The descriptions repeat tempo, key and form by
// hand and must be updated with the score.
std::vector<SoundRecipe> musicRecipes() {
    return {
        {"music_menu",
         "menu loop, 16 bars C major at 96 BPM (the tune, then an answer over new chords): flute-like lead, "
         "marimba arpeggios, saw pad, round bass, soft kit",
         menuMusic},
        {"music_level",
         "level loop, 16 bars D minor at 112 BPM: driving then walking bass, plucked offbeat chords, brushed "
         "train rhythm, glockenspiel motif and its reply",
         levelMusic},
        {"music_story",
         "story loop, 16 bars of an F major waltz at 76 BPM, two verses: music box melody, harp, strings",
         storyMusic},
    };
}
