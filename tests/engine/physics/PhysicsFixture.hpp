#pragma once
// An engine with a physics world plugged in as the program does it, and a component that writes
// down every physics callback it gets.

#include "engine/core/Engine.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace physics_test {

// One callback as a listener saw it.
struct Heard {
    std::string line;  // "listener kind other/tag"
    const fw::Collider* other = nullptr;
    fw::Vec3 normal{0, 0, 0};
};

class Listener : public fw::Component {
public:
    explicit Listener(std::vector<Heard>* journal) : journal_(journal) {}
    void onTriggerEnter(fw::Collider& other) override { note("enter", other, {}); }
    void onTriggerExit(fw::Collider& other) override { note("exit", other, {}); }
    void onCollisionEnter(const fw::Collision& contact) override {
        note("contact", contact.collider, contact.normal);
    }

private:
    void note(const char* kind, const fw::Collider& other, fw::Vec3 normal) {
        const fw::GameObject& o = other.gameObject();
        journal_->push_back(
            {gameObject().name() + " " + kind + " " + o.name() + "/" + o.tag(), &other, normal});
    }
    std::vector<Heard>* journal_;
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        engine.setPhysics(&world);
        engine.addFixedStepHook(world.stepHook());
    }

    // Frames of 0.02 s: exactly one fixed step each.
    void run(double seconds) {
        for (long i = 0; i < std::lround(seconds * 50); ++i) engine.frame(0.02);
    }

    // An object with a box collider (and a listener writing to `journal`).
    fw::GameObject& box(const std::string& name, fw::Vec3 position, fw::Vec3 size = fw::Vec3(1),
                        bool trigger = false) {
        fw::GameObject& o = engine.createObject(name);
        o.setPosition(position);
        auto& collider = o.addComponent<fw::BoxCollider>();
        collider.size = size;
        collider.isTrigger = trigger;
        o.addComponent<Listener>(&journal);
        return o;
    }

    static fw::Rigidbody& body(fw::GameObject& o, bool kinematic = false, bool gravity = true) {
        auto& rb = o.addComponent<fw::Rigidbody>();
        rb.isKinematic = kinematic;
        rb.useGravity = gravity;
        return rb;
    }

    // The callbacks heard since the last call, as lines.
    std::vector<std::string> heard() {
        std::vector<std::string> lines;
        for (const Heard& h : journal) lines.push_back(h.line);
        journal.clear();
        return lines;
    }

    fw::Engine engine;  // first: the world must not outlive it
    fw::PhysicsWorld world{engine};
    std::vector<Heard> journal;
};

using Lines = std::vector<std::string>;

}  // namespace physics_test
