#pragma once
// A particle effect: sparks, smoke, fireworks. Particles are emitted and moved on the CPU once a
// frame on game time (so they stand still while the game is paused), every random draw from the
// engine's one seeded source, so a sim run is the same every time. Each particle is drawn by the
// renderer as a soft round puff facing the camera; headless, the live particles are there to be
// counted and read all the same.
//
// Emission runs for `duration` seconds after `play` (over and over when `loop` is set): `burst`
// particles at once, then `rate` a second. Particles start at the object's position, moving along
// its local `direction` turned by up to `spread` (0 a straight jet, 1 a half sphere) at `speed`,
// fall with `gravity`, and fade from `color` to `endColor` and from `size` to `endSize` over their
// `lifetime`. They live in world space: a moving emitter leaves a trail.

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

#include <vector>

namespace fw {

class ParticleSystem : public Component {
public:
    struct Particle {
        Vec3 position;  // world units
        Vec3 velocity;  // units per second
        float age = 0;  // seconds of game time
        float lifetime = 1;
    };

    // --- designer values ---
    bool playOnAwake = true;
    bool loop = true;
    float duration = 1;                 // seconds of emission per play (per cycle when looping)
    float rate = 10;                    // particles a second while emitting
    int burst = 0;                      // particles at once at the start of each cycle
    float lifetime = 1;                 // seconds
    float speed = 1;                    // units per second
    float spread = 0.3f;                // 0 along `direction`, 1 anywhere in the half sphere about it
    Vec3 direction{0, 1, 0};            // local emission axis
    Vec3 gravity{0, 0, 0};              // units per second squared, world axes
    float size = 0.3f, endSize = 0.3f;  // edge of the square, units
    // Never drawn smaller than this many pixels across (0: no floor), so that a spray seen from far
    // off still shows, while from near it keeps its size in the world.
    float minPixels = 0;
    Color color{1, 1, 1, 1}, endColor{1, 1, 1, 0};
    int maxParticles = 200;

    // Starts emitting from the beginning of a cycle; particles alive stay.
    void play();
    // Stops emitting; with `clear` the live particles go at once, otherwise they live out their time.
    void stop(bool clearParticles = false);
    void clear() { particles_.clear(); }
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && (loop || cycleTime_ < duration); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Colour and size of a particle now, for drawing.
    Color colorOf(const Particle& p) const;
    float sizeOf(const Particle& p) const;
    // The size it is drawn at where one unit comes to `pixelsPerUnit` pixels on the screen: its
    // size, or the `minPixels` floor when that is larger.
    float drawnSize(const Particle& p, float pixelsPerUnit) const;

    void awake() override;
    void update() override;

private:
    void emit(int count);

    std::vector<Particle> particles_;
    bool playing_ = false;
    // In double precision, so that a rate of n a second gives n in a second's frames.
    double cycleTime_ = 0;  // seconds into the current cycle
    double owed_ = 0;       // fraction of a particle carried over to the next frame
};

}  // namespace fw
