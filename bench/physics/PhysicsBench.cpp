// What one fixed step costs: the engine's frame of 0.02 s with the physics step as its hook.

#include "engine/core/Engine.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

#include <benchmark/benchmark.h>

namespace {

struct World {
    fw::Engine engine;
    fw::PhysicsWorld physics{engine};

    World() {
        engine.setPhysics(&physics);
        engine.addFixedStepHook(physics.stepHook());
    }
    fw::GameObject& box(fw::Vec3 position, fw::Vec3 size, bool trigger = false) {
        fw::GameObject& o = engine.createObject("box");
        o.setPosition(position);
        auto& collider = o.addComponent<fw::BoxCollider>();
        collider.size = size;
        collider.isTrigger = trigger;
        return o;
    }
};

class Mover : public fw::Component {
public:
    void fixedUpdate() override {
        gameObject().translate({0.2f, 0, 0});
        if (gameObject().position().x > 100) gameObject().translate({-200, 0, 0});
    }
};

// Bodies dropped in a 10 x 10 grid of columns onto a floor of 20 x 20 static tiles; the time is that
// of a step once they are falling and landing on each other.
void fallingBodies(benchmark::State& state) {
    World world;
    for (int x = 0; x < 20; ++x)
        for (int z = 0; z < 20; ++z) world.box({x * 5.0f - 50, -0.5f, z * 5.0f - 50}, {5, 1, 5});
    const int bodies = static_cast<int>(state.range(0));
    for (int i = 0; i < bodies; ++i) {
        fw::GameObject& o =
            world.box({(i % 10) * 3.0f - 15, 2 + (i / 100) * 1.5f, ((i / 10) % 10) * 3.0f - 15}, fw::Vec3(1));
        o.addComponent<fw::Rigidbody>();
    }
    for (auto _ : state) world.engine.frame(0.02);
    state.SetItemsProcessed(state.iterations() * bodies);
}
BENCHMARK(fallingBodies)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// A level: static track pieces on a grid, a trigger volume on every tenth, and kinematic trains
// driven along the rows through them.
void trainsThroughTriggers(benchmark::State& state) {
    World world;
    const int pieces = static_cast<int>(state.range(0));
    for (int i = 0; i < pieces; ++i) {
        const fw::Vec3 at((i % 40) * 5.0f - 100, 0, (i / 40) * 5.0f);
        world.box(at, {5, 0.5f, 5});
        if (i % 10 == 0) world.box(at + fw::Vec3(0, 1, 0), {5, 2, 5}, true);
    }
    for (int t = 0; t < 20; ++t) {
        fw::GameObject& train = world.box({t * 10.0f - 100, 1, (t % (pieces / 40)) * 5.0f}, {1.5f, 1.5f, 4});
        train.addComponent<fw::Rigidbody>().isKinematic = true;
        train.addComponent<Mover>();
    }
    for (auto _ : state) world.engine.frame(0.02);
}
BENCHMARK(trainsThroughTriggers)->Arg(400)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
