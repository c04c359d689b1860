/*
 * Simulates the particles of one emitter. play opens a cycle with its burst; update first moves,
 * ages and removes the live particles, then turns elapsed time and rate into whole new ones that
 * emit appends, so a new particle is first moved by a later update. Colour and size are worked out
 * from age on request and not stored.
 */
#include "engine/render/ParticleSystem.hpp"

#include "engine/core/Engine.hpp"

#include <algorithm>
#include <cmath>

namespace fw {

namespace {

float mix(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace

void ParticleSystem::awake() {
    if (playOnAwake) play();
}

void ParticleSystem::play() {
    playing_ = true;
    cycleTime_ = 0;
    owed_ = 0;
    emit(burst);
}

void ParticleSystem::stop(bool clearParticles) {
    playing_ = false;
    if (clearParticles) clear();
}

Color ParticleSystem::colorOf(const Particle& p) const {
    const float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    return {mix(color.r, endColor.r, t), mix(color.g, endColor.g, t), mix(color.b, endColor.b, t),
            mix(color.a, endColor.a, t)};
}

float ParticleSystem::sizeOf(const Particle& p) const {
    const float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    return mix(size, endSize, t);
}

float ParticleSystem::drawnSize(const Particle& p, float pixelsPerUnit) const {
    const float own = sizeOf(p);
    // With minPixels 2 and 50 pixels per unit the floor is 0.04 units; a scale of zero or less
    // skips the division.
    return pixelsPerUnit > 0 ? std::max(own, minPixels / pixelsPerUnit) : own;
}

void ParticleSystem::update() {
    const double step = engine().time().deltaTime();
    if (step <= 0) return;
    const float dt = static_cast<float>(step);

    for (Particle& p : particles_) {
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.age += dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!playing_) return;
    // A single cycle emits for the part of this frame that falls inside it.
    const double emitting = loop ? step : std::clamp(duration - cycleTime_, 0.0, step);
    cycleTime_ += step;
    owed_ += rate * emitting;
    // At rate 10 a step of 0.25 owes 2.5: two are emitted and 0.5 waits for the next frame.
    const int count = static_cast<int>(owed_ + 1e-9);  // (n sums of 1/n a frame make one)
    owed_ -= count;
    emit(count);
    if (cycleTime_ < duration) return;
    if (loop) {
        // Keeps the overshoot, so 1.05 s into a 1 s cycle becomes 0.05; the lower bound keeps a
        // duration of 0 from being a zero divisor.
        cycleTime_ = std::fmod(cycleTime_, std::max(static_cast<double>(duration), 1e-3));
        emit(burst);
    } else if (particles_.empty()) {
        playing_ = false;  // one cycle only: over once its particles are
    }
}

void ParticleSystem::emit(int count) {
    Random& random = engine().random();
    const Vec3 origin = gameObject().position();
    const Vec3 axis = glm::length(direction) > 0 ? glm::normalize(gameObject().transformDirection(direction))
                                                 : Vec3(0, 1, 0);
    // Particles beyond the cap are dropped for good, as update has already taken them off owed_.
    for (int i = 0; i < count && particleCount() < maxParticles; ++i) {
        // Three draws in a fixed order, so a seed always gives the same spray.
        const Vec3 jitter(random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f));
        Vec3 heading = axis + jitter * spread;
        // Jitter can all but cancel the axis, and a vector of no length cannot be normalized.
        heading = glm::length(heading) > 1e-5f ? glm::normalize(heading) : axis;
        particles_.push_back({origin, heading * speed, 0, lifetime});
    }
}

}  // namespace fw
