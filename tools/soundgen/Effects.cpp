// The sound effects. Each recipe renders a mono clip from oscillators, noise and filters with fixed
// seeds; the level stage in main brings them all to one loudness afterwards, so the gains here only
// balance the layers within a sound.

#include "Biquad.hpp"
#include "Dsp.hpp"
#include "Oscillator.hpp"
#include "Reverb.hpp"
#include "Rng.hpp"
#include "SoundLibrary.hpp"
#include "Voices.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

double timeOf(std::size_t i) {
    return static_cast<double>(i) / kRate;
}

// Adds a little room: `wet` of a short reverb, the clip grown by `tail` seconds to hold it.
Mono room(Mono dry, double wet, double size, double tail) {
    dry.resize(dry.size() + frames(tail), 0.0f);
    Reverb reverb(size, 0.35);
    for (float& s : dry) s = static_cast<float>(s + wet * reverb.process(s));
    return dry;
}

// Every effect is centred (a 20 Hz high-pass takes out any one-sided drift), loses the run of its
// tail that stays 50 dB under its peak, and fades at both ends.
Sound finish(Mono x, double fadeIn = 0.002, double fadeOut = 0.03) {
    highPass(x, 20);
    trimTail(x, 50, 0.02);
    fadeEdges(x, fadeIn, fadeOut);
    return {std::move(x), 1, false};
}

// --- interface sounds -------------------------------------------------------------------------------

Sound click() {
    Mono x = partials(2400, 0.06, {1, 1.71}, 0.006);
    mixInto(x, noiseBurst(0.02, 3500, 1.2, 0.0003, 0.002, 11), 0, 0.8);
    return finish(x, 0.0005, 0.01);
}

Sound error() {
    Mono x;
    for (auto [at, f] : {std::pair{0.0, 196.0}, std::pair{0.17, 165.0}}) {
        Mono buzz = silence(0.14);
        Oscillator a, b;
        Biquad tone, thin;
        tone.lowPass(3600, 0.7);
        thin.highPass(350, 0.7);
        for (std::size_t i = 0; i < buzz.size(); ++i) {
            double t = timeOf(i);
            // Two squares a little apart beat against each other: a sour, unmistakable "no". Most of
            // the fundamental is taken back out, so a phone speaker, which cannot play it, still
            // gives the buzz at full strength from its overtones.
            double v = 0.5 * a.square(f) + 0.5 * b.square(f * 1.06);
            double bright = tone.process(v);
            buzz[i] =
                static_cast<float>((thin.process(bright) + 0.45 * bright) * gate(t, 0.006, 0.025, 0.14));
        }
        mixInto(x, buzz, at);
    }
    return finish(x);
}

Sound dingClip() {
    // A rounder strike than a hand bell's: a gentle FM index, so the attack chimes instead of clangs.
    Mono x = fmBell(1318.5, 1.8, 3.5, 0.9, 0.55);
    mixInto(x, fmBell(2637, 1.0, 1.0, 0.3, 0.25), 0, 0.2);
    return finish(room(x, 0.25, 0.5, 0.6));
}

// A brassy note: a saw whose low-pass opens with the attack, and vibrato that grows as it is held.
Mono brass(double freq, double seconds, double vibratoAt) {
    Mono out = silence(seconds);
    Oscillator osc, osc2, lfo;
    Biquad tone;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = timeOf(i);
        double vib = t > vibratoAt ? 0.012 * std::min(1.0, (t - vibratoAt) / 0.2) * lfo.sine(5.5) : 0.0;
        if (i % 32 == 0)
            tone.lowPass(600 + 3200 * (1 - std::exp(-t / 0.04)) * (0.6 + 0.4 * decay(t, 0.5)), 0.8);
        double v = osc.saw(freq * (1 + vib)) + 0.5 * osc2.saw(freq * 1.003 * (1 + vib));
        out[i] = static_cast<float>(tone.process(v) * gate(t, 0.02, 0.08, seconds));
    }
    return out;
}

Sound yahooClip() {
    Mono x;
    const double notes[] = {67, 72, 76};  // G4 C5 E5, then a held G5 over a C major chord
    for (int k = 0; k < 3; ++k) mixInto(x, brass(midi(notes[k]), 0.13, 1), 0.13 * k, 0.8);
    mixInto(x, brass(midi(79), 1.1, 0.3), 0.39, 0.9);
    for (double n : {60.0, 64.0, 67.0}) mixInto(x, brass(midi(n), 1.1, 2), 0.39, 0.35);
    for (int k = 0; k < 4; ++k)
        mixInto(x, fmBell(midi(84 + 4 * k - (k == 3)), 0.6, 1.0, 0.6, 0.25), 0.45 + 0.07 * k, 0.25);
    return finish(room(x, 0.3, 0.55, 0.7));
}

Sound tryAgain1() {
    // The sad trombone: three falling steps, then a long wobbling low note.
    Mono x;
    const double notes[] = {58, 57, 56};
    for (int k = 0; k < 3; ++k) mixInto(x, brass(midi(notes[k]), 0.32, 1), 0.33 * k);
    Mono last = silence(1.0);
    Oscillator osc, lfo;
    Biquad tone;
    for (std::size_t i = 0; i < last.size(); ++i) {
        double t = timeOf(i);
        double wah = 0.5 + 0.5 * std::sin(2 * std::numbers::pi * 5 * t);
        if (i % 32 == 0) tone.lowPass(500 + 1400 * wah * decay(t, 0.8), 2.0);
        double f = midi(55) * (1 + 0.015 * lfo.sine(5));
        last[i] = static_cast<float>(tone.process(osc.saw(f)) * gate(t, 0.02, 0.3, 1.0));
    }
    mixInto(x, last, 0.99, 1.1);
    return finish(room(x, 0.2, 0.4, 0.4));
}

// A wooden mallet on a bar: fundamental, a fast-dying fourth partial and a knock.
Mono mallet(double freq, double seconds, double tau) {
    Mono out = partials(freq, seconds, {1, 3.93, 9.2}, tau, 0.001);
    mixInto(out, noiseBurst(0.02, freq * 2, 1, 0.0005, 0.003, static_cast<std::uint64_t>(freq)), 0, 0.2);
    return out;
}

Sound tryAgain2() {
    Mono x;
    const double notes[] = {76, 72, 69, 64};  // E5 C5 A4 E4: falling A minor
    for (int k = 0; k < 4; ++k)
        mixInto(x, mallet(midi(notes[k]), k == 3 ? 1.2 : 0.5, k == 3 ? 0.45 : 0.2), 0.2 * k);
    return finish(room(x, 0.2, 0.4, 0.4));
}

Mono beep(double freq, double seconds) {
    Mono out = silence(seconds);
    Oscillator osc;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = timeOf(i);
        double v = osc.sine(freq);
        out[i] = static_cast<float>((v + 0.15 * v * v * v) * gate(t, 0.01, 0.04, seconds));
    }
    return out;
}

Sound greenlightClip() {
    Mono x = beep(880, 0.12);
    mixInto(x, beep(1318.5, 0.22), 0.15);
    return finish(x);
}

// A metal latch: a noisy strike on a few inharmonic partials over a dull body.
Mono clack(double freq, double tau, std::uint64_t seed) {
    Mono out = partials(freq, 0.25, {1, 1.63, 2.62, 4.23}, tau);
    mixInto(out, noiseBurst(0.03, 2500, 0.8, 0.0003, 0.003, seed), 0, 1.2);
    mixInto(out, thump(150, 110, 0.12, 0.03), 0, 0.6);
    return out;
}

Sound clickRail() {
    Mono x = clack(820, 0.05, 21);
    mixInto(x, clack(900, 0.035, 22), 0.09, 0.4);
    return finish(x, 0.0005);
}

Mono coins(int count, double spread, std::uint64_t seed) {
    Rng rng(seed);
    Mono x;
    double at = 0;
    for (int k = 0; k < count; ++k) {
        double f = rng.range(2800, 4300);
        Mono clink = partials(f, 0.35, {1, 1.58, 2.37, 3.11}, rng.range(0.06, 0.14), 0.0003);
        mixInto(x, clink, at, rng.range(0.5, 1.0));
        at += rng.range(0.04, spread / count * 1.6);
    }
    return x;
}

Sound railBanco() {
    return finish(room(coins(8, 0.7, 31), 0.15, 0.3, 0.3));
}

Sound passengerUp() {
    Mono x = silence(0.18);
    Oscillator osc;
    for (std::size_t i = 0; i < x.size(); ++i) {
        double t = timeOf(i);
        double f = 420 + 480 * (1 - std::exp(-t / 0.03));
        double v = osc.sine(f);
        x[i] = static_cast<float>((v + 0.2 * v * v) * strike(t, 0.003, 0.045));
    }
    return finish(x);
}

Sound passengerFull() {
    Mono x;
    const double notes[] = {84, 88, 91};  // C6 E6 G6
    for (int k = 0; k < 3; ++k)
        mixInto(x, fmBell(midi(notes[k]), k == 2 ? 1.2 : 0.6, 2.0, 0.9, k == 2 ? 0.45 : 0.25), 0.12 * k);
    return finish(room(x, 0.25, 0.5, 0.5));
}

Sound collectXp() {
    Mono x;
    const double notes[] = {84, 88, 91, 96, 100};
    for (int k = 0; k < 5; ++k) mixInto(x, partials(midi(notes[k]), 0.4, {1, 3}, 0.12), 0.045 * k, 0.8);
    Mono shimmer = noiseBurst(0.45, 9000, 3, 0.05, 0.12, 41);
    mixInto(x, shimmer, 0.05, 0.4);
    return finish(room(x, 0.3, 0.5, 0.4));
}

// --- train sounds -----------------------------------------------------------------------------------

Sound trenFreno() {
    Rng rng(51);
    const double length = 1.15;
    Mono x = silence(length);
    Oscillator a, b, c, groan;
    Biquad friction, rumble, drift, body;
    friction.bandPass(1800, 1.2);
    rumble.lowPass(220, 0.7);
    drift.lowPass(3, 0.7);
    body.bandPass(650, 2.5);
    for (std::size_t i = 0; i < x.size(); ++i) {
        double t = timeOf(i);
        double u = t / length;
        // Steel on steel: a squeal that slides down as the wheels slow, wavers and flutters, over
        // the groan of the brake blocks, friction hiss and the rumble of the train.
        double wander = drift.process(rng.noise() * 20);
        double f = 2450 - 650 * u * u + 90 * std::sin(2 * std::numbers::pi * 5.3 * t) + 220 * wander;
        double flutter = 0.7 + 0.3 * std::sin(2 * std::numbers::pi * 11 * t + 3 * wander);
        double squeal = a.sine(f) + 0.3 * b.sine(f * 1.503) + 0.5 * c.sine(f * 0.5);
        double env = gate(t, 0.06, 0.4, length);
        double moan = body.process(groan.saw(118 + 25 * u + 10 * wander)) * 2.2;
        double v = 0.55 * squeal * flutter * env + 0.45 * moan * env +
                   0.45 * friction.process(rng.noise()) * env + 0.9 * rumble.process(rng.noise()) * (1 - u);
        x[i] = static_cast<float>(v);
    }
    return finish(x, 0.01, 0.05);
}

Sound successClip() {
    Mono x;
    const double notes[] = {79, 83, 86, 91};  // G5 B5 D6 G6, a glockenspiel run
    for (int k = 0; k < 4; ++k)
        mixInto(x, partials(midi(notes[k]), k == 3 ? 1.2 : 0.5, {1, 2.76, 5.4}, k == 3 ? 0.5 : 0.25),
                0.1 * k);
    for (double n : {67.0, 71.0, 74.0}) mixInto(x, fmBell(midi(n), 1.0, 1.0, 0.4, 0.4), 0.3, 0.3);
    return finish(room(x, 0.3, 0.5, 0.6));
}

Sound cow() {
    // A moo by source and filter: a buzzing voice whose pitch rises and sags, through vocal-tract
    // resonances that open from a closed "mm" to "oo-oh" and close again.
    Rng rng(61);
    const double length = 1.5;
    Mono x = silence(length);
    Oscillator lfo, voice;
    Biquad f1, f2, f3, nasal, soften;
    soften.lowPass(2200, 0.7);
    for (std::size_t i = 0; i < x.size(); ++i) {
        double t = timeOf(i);
        double u = t / length;
        double pitch = 92 + 36 * std::sin(std::numbers::pi * std::min(1.0, u * 1.6)) * (1 - 0.3 * u) - 8 * u;
        pitch *= 1 + 0.012 * lfo.sine(4.5) + 0.004 * rng.noise();
        double source = soften.process(voice.saw(pitch) + 0.05 * rng.noise());
        double open = std::sin(std::numbers::pi * std::min(1.0, u * 1.25));
        if (i % 32 == 0) {
            f1.bandPass(300 + 300 * open, 3.5);
            f2.bandPass(750 + 250 * open, 5);
            f3.bandPass(2300, 8);
            nasal.lowPass(350, 0.9);
        }
        double vowel = 1.0 * f1.process(source) + 0.6 * f2.process(source) + 0.15 * f3.process(source);
        double hum = nasal.process(source);
        double v = (0.3 + 0.7 * open) * vowel + (1.2 - open) * 0.5 * hum;
        x[i] = static_cast<float>(v * gate(t, 0.12, 0.4, length));
    }
    return finish(x, 0.01, 0.1);
}

Sound explosion() {
    Rng rng(70);
    Mono x = blast(2.3, 1.0, 71);
    // Debris comes down thick at first and then in stragglers, never on a beat.
    for (int k = 0; k < 9; ++k) {
        double at = 0.2 + 1.3 * std::pow(rng.uniform(), 1.6);
        mixInto(x, noiseBurst(0.08, rng.range(1200, 3200), 1.5, 0.001, rng.range(0.01, 0.03), 72 + k), at,
                rng.range(0.08, 0.18));
    }
    return finish(x, 0.001, 0.3);
}

Mono rocket(double seconds, std::uint64_t seed) {
    Rng rng(seed);
    Mono out = silence(seconds);
    Oscillator osc;
    Biquad hiss;
    hiss.highPass(3000, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = timeOf(i);
        double f = 900 * std::pow(2600.0 / 900, t / seconds);
        out[i] = static_cast<float>((0.6 * osc.sine(f) + 0.18 * hiss.process(rng.noise())) *
                                    gate(t, 0.05, 0.05, seconds));
    }
    return out;
}

Sound petardos() {
    // Fireworks: two rockets whistle up and burst into crackle, among firecrackers.
    Rng rng(81);
    Mono x = silence(2.6);
    for (int r = 0; r < 2; ++r) {
        double at = 0.05 + 0.9 * r;
        mixInto(x, rocket(0.45, 82 + r), at, 0.25);
        Mono bang = blast(0.5, 0.6, 84 + r);
        fadeEdges(bang, 0, 0.2);
        mixInto(x, bang, at + 0.45, 0.8);
        for (int k = 0; k < 24; ++k) {
            mixInto(x, noiseBurst(0.012, rng.range(2500, 6000), 1, 0.0002, 0.0015, 90 + 30 * r + k),
                    at + 0.5 + rng.range(0, 0.5), rng.range(0.2, 0.6));
        }
    }
    for (int k = 0; k < 9; ++k) {
        mixInto(x, noiseBurst(0.06, rng.range(900, 1800), 0.9, 0.0003, 0.012, 200 + k), rng.range(0.1, 2.2),
                rng.range(0.6, 1.0));
    }
    return finish(room(x, 0.25, 0.6, 0.6));
}

Sound teleport() {
    const double length = 1.0;
    Mono x = silence(length);
    Oscillator mod, car1, car2, car3, lfo;
    for (std::size_t i = 0; i < x.size(); ++i) {
        double t = timeOf(i);
        double f = 300 * std::pow(6.0, t / 0.7);
        double wob = 1 + 0.02 * lfo.sine(12);
        double m = mod.sine(f * 1.5) * 2.5 * f * decay(t, 0.5);
        double v = car1.sine(f * wob + m) + 0.5 * car2.sine(f * 1.0041 + m) + 0.5 * car3.sine(f * 0.9959 + m);
        x[i] = static_cast<float>(v * gate(t, 0.05, 0.35, length));
    }
    return finish(room(x, 0.35, 0.6, 0.5));
}

Mono chuffs(double start, double end, double firstGap, std::uint64_t seed) {
    Rng rng(seed);
    Mono x;
    double at = start, gap = firstGap;
    int k = 0;
    while (at < end) {
        // Each exhaust beat: a puff of band-passed noise with a little low thud; every other beat
        // a touch softer, the way a two-cylinder engine sounds.
        double accent = k % 2 ? 0.75 : 1.0;
        Mono puff = noiseBurst(0.25, rng.range(650, 800), 0.8, 0.01, 0.07, seed + 10 + k);
        mixInto(puff, noiseBurst(0.25, 3200, 0.7, 0.02, 0.05, seed + 100 + k), 0, 0.35);
        mixInto(puff, thump(120, 70, 0.12, 0.04), 0, 0.5);
        mixInto(x, puff, at, accent);
        at += gap;
        gap = std::max(0.2, gap * 0.86);
        ++k;
    }
    return x;
}

Sound trenArranca() {
    // Steam: a chime whistle, a hiss of the cylinder cocks, then exhaust beats gathering pace.
    Mono x = whistle({440, 554.4, 659.3}, 0.85, 91);
    mixInto(x, noiseBurst(0.6, 4000, 0.6, 0.05, 0.25, 92), 0.8, 0.25);
    mixInto(x, chuffs(0.95, 3.3, 0.55, 93), 0, 1.0);
    return finish(x, 0.005, 0.25);
}

Sound trenArrancaMod() {
    // Diesel: a two-blast air horn, then the engine's firing beat revving up.
    Mono x;
    for (auto [at, len] : {std::pair{0.0, 0.35}, std::pair{0.45, 0.75}}) {
        Mono horn = silence(len);
        Oscillator o1, o2, o3;
        Biquad tone;
        tone.lowPass(2600, 0.8);
        for (std::size_t i = 0; i < horn.size(); ++i) {
            double t = timeOf(i);
            double rise = 1 - 0.02 * decay(t, 0.03);
            double v = o1.saw(277.2 * rise) + o2.saw(349.2 * rise) + o3.saw(415.3 * rise);
            horn[i] = static_cast<float>(tone.process(v) * gate(t, 0.03, 0.08, len) / 3);
        }
        mixInto(x, horn, at);
    }
    Rng rng(101);
    const double length = 3.2, engineAt = 1.0;
    Mono engine = silence(length - engineAt);
    Biquad body, clatter;
    body.lowPass(260, 1.2);
    clatter.bandPass(1800, 1.5);
    Oscillator turbo;
    double firing = 0;
    for (std::size_t i = 0; i < engine.size(); ++i) {
        double t = timeOf(i);
        double rate = 14 + 22 * std::min(1.0, t / 1.8);  // firing pulses per second
        firing += rate / kRate;
        double pulse = 0;
        if (firing >= 1) firing -= 1;
        pulse = std::exp(-firing * 9);  // a sharp beat that dies before the next
        double n = rng.noise();
        double v = body.process(pulse * (1 + 0.4 * n)) * 3 + 0.3 * clatter.process(n) * pulse +
                   0.05 * turbo.sine(900 + 500 * std::min(1.0, t / 2));
        engine[i] = static_cast<float>(v * gate(t, 0.3, 0.4, length - engineAt));
    }
    // Each firing beat is a one-sided pulse; centre the engine so it knocks both ways.
    highPass(engine, 45);
    mixInto(x, engine, engineAt, 0.9);
    return finish(x, 0.005, 0.2);
}

Sound trenArrancaAve() {
    // High-speed electric: the platform's two-tone chime, then the traction motors' rising whine and
    // the rush of air.
    Mono x = fmBell(784, 1.0, 1.0, 0.7, 0.4);
    mixInto(x, fmBell(659.3, 1.2, 1.0, 0.7, 0.45), 0.38);
    Rng rng(111);
    const double whineAt = 0.9, length = 2.5;
    Mono motor = silence(length);
    Oscillator a, b, c;
    Biquad air;
    for (std::size_t i = 0; i < motor.size(); ++i) {
        double t = timeOf(i);
        double u = t / length;
        double f = 220 + 900 * u * u * (3 - 2 * u);
        if (i % 32 == 0) air.lowPass(400 + 2600 * u, 0.7);
        double v =
            a.sine(f) + 0.4 * b.sine(f * 2) + 0.25 * c.sine(f * 3.0) + 1.5 * air.process(rng.noise()) * u;
        motor[i] = static_cast<float>(v * gate(t, 0.4, 0.5, length));
    }
    mixInto(x, motor, whineAt, 0.5);
    return finish(room(x, 0.15, 0.5, 0.3), 0.002, 0.2);
}

Sound pito() {
    // The warning whistle: two sharp blasts on a higher chime.
    Mono x = whistle({587.3, 740, 880}, 0.35, 121);
    mixInto(x, whistle({587.3, 740, 880}, 0.7, 122), 0.45);
    return finish(x, 0.005, 0.05);
}

// --- dynamite ---------------------------------------------------------------------------------------

Sound dinamitaMecha() {
    Rng rng(131);
    const double length = 1.3;
    Mono x = silence(length);
    Biquad hiss, top, body;
    hiss.bandPass(3200, 0.8);
    top.lowPass(7000, 0.7);
    body.bandPass(1500, 1.2);
    double flutter = 1;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (i % 700 == 0) flutter = 0.5 + rng.uniform();
        // A burning fuse hisses in the middle of the range, not like radio static above it.
        double n = rng.noise();
        x[i] = static_cast<float>((0.22 * top.process(hiss.process(n)) + 0.12 * body.process(rng.noise())) *
                                  flutter);
    }
    // Sparks spitting from the burning powder, in front of the hiss.
    for (int k = 0; k < 70; ++k) {
        double amp = 0.3 + 0.7 * std::pow(rng.uniform(), 2);
        mixInto(x, noiseBurst(0.01, rng.range(1800, 5000), 1.2, 0.0002, 0.0015, 140 + k),
                rng.range(0.02, 1.2), 1.6 * amp);
    }
    x.resize(frames(length));
    return finish(x, 0.03, 0.15);
}

Sound dinamitaExplosion() {
    Rng rng(151);
    Mono x = blast(2.8, 1.5, 152);
    // Rock debris rattling down, thick at first and thinning out.
    for (int k = 0; k < 40; ++k) {
        double at = 0.25 + 1.8 * std::pow(rng.uniform(), 1.8);
        mixInto(x, noiseBurst(0.05, rng.range(700, 2500), 2, 0.0005, rng.range(0.005, 0.02), 160 + k), at,
                rng.range(0.05, 0.25) * (1.6 - at / 2.1));
    }
    return finish(x, 0.001, 0.35);
}

// --- interactive pieces -----------------------------------------------------------------------------

Sound clickSwitch() {
    // Points thrown: a heavy clunk of iron, then the lever's latch.
    Mono x = thump(100, 68, 0.3, 0.07);
    mixInto(x, partials(420, 0.3, {1, 1.86, 2.93, 4.55}, 0.09), 0, 0.6);
    mixInto(x, noiseBurst(0.05, 1200, 0.7, 0.0005, 0.006, 171), 0, 1.0);
    mixInto(x, clack(1300, 0.02, 172), 0.075, 0.35);
    return finish(x, 0.0005);
}

Sound clickLight() {
    // A relay clicks over, and a low tone says "stop".
    Mono x = noiseBurst(0.02, 3000, 1, 0.0002, 0.002, 181);
    mixInto(x, partials(2600, 0.05, {1, 1.5}, 0.01), 0, 0.5);
    Mono tone = silence(0.22);
    Oscillator osc;
    Biquad soft;
    soft.lowPass(1500, 0.7);
    for (std::size_t i = 0; i < tone.size(); ++i) {
        double t = timeOf(i);
        tone[i] = static_cast<float>(soft.process(osc.square(440)) * gate(t, 0.01, 0.05, 0.22));
    }
    mixInto(x, tone, 0.03, 0.5);
    return finish(x, 0.0005);
}

Sound clickBarrier() {
    // The level-crossing bell: a hammer striking a bell eight times a second, each ring overlapping.
    Mono x;
    for (int k = 0; k < 9; ++k) {
        Mono ring = partials(1850, 0.6, {1, 2.32, 3.17, 4.25}, 0.22, 0.0005);
        mixInto(ring, noiseBurst(0.01, 4000, 1, 0.0002, 0.001, 190 + k), 0, 0.3);
        mixInto(x, ring, 0.125 * k, k % 2 ? 0.85 : 1.0);
    }
    return finish(x);
}

Sound clickSpeedup() {
    Rng rng(201);
    const double length = 0.55;
    Mono x = silence(length);
    Oscillator osc;
    Biquad tone, whoosh;
    for (std::size_t i = 0; i < x.size(); ++i) {
        double t = timeOf(i);
        double u = std::min(1.0, t / 0.35);
        double f = 150 * std::pow(1400.0 / 150, u);
        if (i % 32 == 0) {
            tone.lowPass(f * 2.5, 3);
            whoosh.bandPass(500 * std::pow(10.0, u), 1.2);
        }
        double v = 0.6 * tone.process(osc.saw(f)) + 0.8 * whoosh.process(rng.noise());
        x[i] = static_cast<float>(v * gate(t, 0.02, 0.2, length));
    }
    return finish(x);
}

Sound clickStation() {
    // The guard's whistle: a pea rattling in the chamber trills the note, over the rush of breath
    // through the mouthpiece.
    Rng rng(211);
    const double length = 0.42;
    Mono x = silence(length);
    Oscillator osc, pea;
    Biquad breath, rush;
    breath.bandPass(2500, 5);
    rush.bandPass(1100, 1.2);
    for (std::size_t i = 0; i < x.size(); ++i) {
        double t = timeOf(i);
        double trill = pea.sine(38);
        double v = osc.sine(2500 + 180 * trill) * (0.7 + 0.3 * trill) + 0.5 * breath.process(rng.noise()) +
                   2.2 * rush.process(rng.noise());
        x[i] = static_cast<float>(v * gate(t, 0.03, 0.1, length));
    }
    return finish(x);
}

Sound clickBank() {
    // Cash register: two mechanical clacks, the bell, and the drawer's coins.
    Mono x = clack(700, 0.03, 221);
    mixInto(x, clack(950, 0.025, 222), 0.05, 0.7);
    mixInto(x, fmBell(2093, 0.9, 1.5, 1.2, 0.3), 0.09, 0.8);
    mixInto(x, coins(3, 0.2, 223), 0.2, 0.35);
    return finish(x, 0.0005);
}

Sound clickRocks() {
    // A match struck on the box, then the flare catching.
    Rng rng(231);
    const double length = 0.5;
    Mono x = silence(length);
    Biquad scrape, flare;
    flare.lowPass(900, 0.7);
    for (std::size_t i = 0; i < x.size(); ++i) {
        double t = timeOf(i);
        if (i % 32 == 0) scrape.bandPass(1500 + 2500 * std::min(1.0, t / 0.12), 1.5);
        double rough = 0.6 + 0.4 * std::sin(2 * std::numbers::pi * 90 * t + 6 * rng.uniform());
        double v = scrape.process(rng.noise()) * rough * gate(t, 0.005, 0.07, 0.14) +
                   1.2 * flare.process(rng.noise()) * (t > 0.09 ? strike(t - 0.09, 0.05, 0.12) : 0);
        x[i] = static_cast<float>(v);
    }
    return finish(x);
}

Sound activatePiece() {
    Mono x = beep(660, 0.07);
    mixInto(x, beep(990, 0.12), 0.08);
    return finish(x);
}

}  // namespace

std::vector<SoundRecipe> effectRecipes() {
    return {
        {"click", "button tick: two decaying sine partials at 2.4 kHz over a 2 ms band-passed noise strike",
         click},
        {"error",
         "refused tap: two short low buzzes (196 then 165 Hz), each a pair of detuned squares, low-passed",
         error},
        {"ding_clip",
         "level start bell: two-operator FM bell (1318 Hz, ratio 3.5) with a harmonic overtone and a little "
         "room",
         dingClip},
        {"yahoo_clip",
         "win fanfare: brassy filtered-saw arpeggio G4-C5-E5 to a held G5 with vibrato over a C major chord, "
         "glockenspiel sparkle",
         yahooClip},
        {"try_again_clip1",
         "lose: sad trombone, three falling filtered-saw steps and a long wah-wah low note", tryAgain1},
        {"try_again_clip2", "lose: falling A minor arpeggio E5-C5-A4-E4 on a synthesised wooden mallet",
         tryAgain2},
        {"greenlight_clip", "light back to green: two rising soft sine beeps, 880 then 1318 Hz",
         greenlightClip},
        {"click_rail",
         "barrier latch: metal clack (inharmonic partials, noise strike, low body) and a smaller rebound",
         clickRail},
        {"Rail banco",
         "coins: eight clinks of inharmonic high partials at random pitches and times, light room",
         railBanco},
        {"passenger_up", "boarding pop: sine gliding up 420 to 900 Hz with a fast decay", passengerUp},
        {"passenger_full", "station emptied: rising FM chime C6-E6-G6", passengerFull},
        {"Collect_XP", "XP sparkle: fast five-note sine arpeggio up to E7 with a high noise shimmer",
         collectXp},
        {"tren_freno",
         "brake squeal: a 2.4 kHz sine sliding down, with its octave below, brake-block groan, hiss and "
         "rumble",
         trenFreno, -4},
        {"success_clip", "train home: glockenspiel run G5-B5-D6-G6 over a soft FM G major chord",
         successClip},
        {"cow",
         "moo: glottal pulse with rising and sagging pitch through formant filters opening from mm to oo-oh",
         cow},
        {"explosion",
         "train explosion: noise roar low-passed from 3 kHz down, crack, a 55-90 Hz boom with overtones, "
         "scattered debris, saturated",
         explosion},
        {"petardos",
         "fireworks: two rising rocket whistles bursting into noise crackle, among firecracker pops",
         petardos},
        {"teleport",
         "teleport: FM sweep rising 300 Hz to 1.8 kHz on three detuned carriers with wobble and room",
         teleport},
        {"tren_arranca",
         "steam departure: three-tone chime whistle, cylinder-cock hiss, exhaust chuffs speeding up",
         trenArranca},
        {"tren_arranca_mod",
         "diesel departure: two blasts of a three-tone saw air horn, then a revving firing beat",
         trenArrancaMod},
        {"tren_arranca_ave",
         "high-speed departure: two-tone FM platform chime, rising motor whine and air rush", trenArrancaAve},
        {"pito", "warning whistle: two sharp blasts of a D major chime whistle (sines with breath noise)",
         pito},
        {"Dinamita/Dinamita mecha", "fuse: fluttering mid-band hiss under seventy random spark crackles",
         dinamitaMecha, -6},
        {"Dinamita/Dinamita explosion",
         "dynamite blast: deep noise roar and a 50-80 Hz boom with forty falling rock rattles",
         dinamitaExplosion, 4},
        {"click_switch",
         "points thrown: falling low thump, iron partials and noise strike, then a lever latch", clickSwitch},
        {"click_light", "light set to red: relay click and a short low-passed 440 Hz square tone",
         clickLight},
        {"click_barrier", "crossing bell: nine hammer strikes at 8 per second on an inharmonic 1850 Hz bell",
         clickBarrier},
        {"click_speedup",
         "speed-up: saw swept 150 to 1400 Hz through a resonant low-pass, with a rising noise whoosh",
         clickSpeedup},
        {"click_station", "guard's whistle: 2.5 kHz tone trilled at 38 Hz with breath noise", clickStation,
         -3},
        {"click_bank", "cash register: two clacks, an FM bell at 2093 Hz and three coins", clickBank},
        {"click_rocks", "match strike: rising band-passed scrape, then a low-passed flare", clickRocks},
        {"activate_piece", "piece ready: two soft rising sine blips, 660 then 990 Hz", activatePiece},
    };
}
