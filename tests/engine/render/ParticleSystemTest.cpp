// Particle effects on the CPU: emission by burst and rate, motion under gravity, fading, stopping
// and clearing, one cycle or a loop, and the same spray from the same seed.

#include "engine/core/Engine.hpp"
#include "engine/render/ParticleSystem.hpp"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <memory>
#include <vector>

namespace {

constexpr double kStep = 0.02;

struct Rig {
    explicit Rig(std::uint64_t seed = 0) {
        engine.random().reseed(seed);
        fw::GameObject& object = engine.createObject("effect");
        object.setPosition({1, 2, 3});
        system = &object.addComponent<fw::ParticleSystem>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kStep);
    }
    fw::Engine engine;
    fw::ParticleSystem* system;
};

TEST(ParticleSystemTest, ABurstThenARateForOneCycleThenNothing) {
    Rig rig;
    fw::ParticleSystem& p = *rig.system;
    p.playOnAwake = false;
    p.loop = false;
    p.burst = 5;
    p.rate = 10;
    p.duration = 1;
    p.lifetime = 2;
    rig.frames(1);
    EXPECT_EQ(p.particleCount(), 0) << "not playing on awake";
    p.play();
    EXPECT_EQ(p.particleCount(), 5) << "the burst at once";
    rig.frames(51);  // just over a second: ten more, and no more coming
    EXPECT_EQ(p.particleCount(), 15);
    EXPECT_FALSE(p.isEmitting());
    rig.frames(50);  // just over two seconds: the burst has lived out its time
    EXPECT_EQ(p.particleCount(), 10);
    EXPECT_TRUE(p.isPlaying());
    rig.frames(60);
    EXPECT_EQ(p.particleCount(), 0);
    EXPECT_FALSE(p.isPlaying()) << "over once its particles are";
}

TEST(ParticleSystemTest, ALoopBurstsEveryCycleUpToItsCap) {
    Rig rig;
    fw::ParticleSystem& p = *rig.system;
    p.loop = true;
    p.burst = 4;
    p.rate = 0;
    p.duration = 0.5f;
    p.lifetime = 10;
    p.maxParticles = 10;
    p.play();
    EXPECT_EQ(p.particleCount(), 4);
    rig.frames(26);  // just over half a second: the second cycle's burst
    EXPECT_EQ(p.particleCount(), 8);
    rig.frames(25);
    EXPECT_EQ(p.particleCount(), 10) << "the cap";
}

TEST(ParticleSystemTest, ParticlesFlyOutAlongTheTurnedAxisAndFallUnderGravity) {
    Rig rig;
    fw::ParticleSystem& p = *rig.system;
    p.playOnAwake = false;
    p.rate = 0;
    p.burst = 1;
    p.spread = 0;
    p.speed = 4;
    p.direction = {0, 0, 1};
    p.gravity = {0, -10, 0};
    p.lifetime = 5;
    p.gameObject().setEulerAngles({0, 90, 0});  // local +z is world +x
    rig.frames(1);
    p.play();
    const int n = 30;
    rig.frames(n);
    ASSERT_EQ(p.particleCount(), 1);
    const fw::ParticleSystem::Particle& q = p.particles()[0];
    // Each frame: the velocity takes the gravity step, then the position the velocity step.
    const double t = n * kStep;
    const glm::dvec3 expected(1 + 4 * t, 2 - 10 * kStep * kStep * n * (n + 1) / 2.0, 3);
    EXPECT_NEAR(q.position.x, expected.x, 1e-4);
    EXPECT_NEAR(q.position.y, expected.y, 1e-4);
    EXPECT_NEAR(q.position.z, expected.z, 1e-4);
    EXPECT_NEAR(q.age, t, 1e-5);
    // Colour and size half way from start to end at half its life.
    p.color = {1, 1, 1, 1};
    p.endColor = {0, 0, 0, 0};
    p.size = 1;
    p.endSize = 3;
    const fw::ParticleSystem::Particle half{{0, 0, 0}, {0, 0, 0}, 2.5f, 5};
    EXPECT_FLOAT_EQ(p.colorOf(half).a, 0.5f);
    EXPECT_FLOAT_EQ(p.sizeOf(half), 2);
}

TEST(ParticleSystemTest, StopLetsParticlesLiveOutTheirTimeClearRemovesThem) {
    Rig rig;
    fw::ParticleSystem& p = *rig.system;
    p.rate = 50;
    p.lifetime = 1;
    rig.frames(20);
    const int alive = p.particleCount();
    ASSERT_GT(alive, 10);
    p.stop();
    rig.frames(1);
    EXPECT_LE(p.particleCount(), alive) << "no new ones";
    EXPECT_GT(p.particleCount(), 0);
    p.play();
    rig.frames(1);
    p.stop(true);
    EXPECT_EQ(p.particleCount(), 0);
    rig.frames(5);
    EXPECT_EQ(p.particleCount(), 0);
}

TEST(ParticleSystemTest, TheSameSeedGivesTheSameSprayAndAnotherSeedAnother) {
    auto spray = [](std::uint64_t seed) {
        Rig rig(seed);
        rig.system->rate = 30;
        rig.system->spread = 1;
        rig.frames(40);
        std::vector<fw::Vec3> at;
        for (const auto& q : rig.system->particles()) at.push_back(q.position);
        return at;
    };
    const std::vector<fw::Vec3> a = spray(7), b = spray(7), c = spray(8);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(ParticleSystemTest, AHiddenEffectStandsStill) {
    Rig rig;
    fw::ParticleSystem& p = *rig.system;
    p.rate = 20;
    p.speed = 1;
    p.lifetime = 10;
    rig.frames(10);
    const std::vector<fw::ParticleSystem::Particle> before = p.particles();
    p.gameObject().setActive(false);
    rig.frames(10);
    ASSERT_EQ(p.particles().size(), before.size());
    EXPECT_EQ(p.particles()[0].position, before[0].position);
}

}  // namespace
