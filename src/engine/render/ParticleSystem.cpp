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

void ParticleSystem::update() {
    const float dt = static_cast<float>(engine().time().deltaTime());
    if (dt <= 0) return;

    for (Particle& p : particles_) {
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.age += dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!playing_) return;
    cycleTime_ += dt;
    if (cycleTime_ >= duration) {
        if (!loop) {
            // One cycle only: it has stopped emitting, and is over once its particles are.
            if (particles_.empty()) playing_ = false;
            return;
        }
        cycleTime_ = std::fmod(cycleTime_, std::max(duration, 1e-3f));
        emit(burst);
    }
    owed_ += rate * dt;
    const int count = static_cast<int>(owed_);
    owed_ -= static_cast<float>(count);
    emit(count);
}

void ParticleSystem::emit(int count) {
    Random& random = engine().random();
    const Vec3 origin = gameObject().position();
    const Vec3 axis = glm::length(direction) > 0 ? glm::normalize(gameObject().transformDirection(direction))
                                                 : Vec3(0, 1, 0);
    for (int i = 0; i < count && particleCount() < maxParticles; ++i) {
        // Three draws in a fixed order, so a seed always gives the same spray.
        const Vec3 jitter(random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f));
        Vec3 heading = axis + jitter * spread;
        heading = glm::length(heading) > 1e-5f ? glm::normalize(heading) : axis;
        particles_.push_back({origin, heading * speed, 0, lifetime});
    }
}

}  // namespace fw
