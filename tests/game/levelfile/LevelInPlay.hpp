#pragma once
// One level in the level format, compiled into a scratch asset folder and loaded by the game
// headless on a 1280 x 720 screen, its first frame run.
#include "CompiledLevels.hpp"

#include "app/GameRuntime.hpp"
#include "engine/core/Engine.hpp"
#include "engine/platform/HeadlessWindow.hpp"
#include "game/track/TrainMovement.hpp"
#include "game/track/ViasIndex.hpp"

#include "../ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace {

class LevelInPlay : public ::testing::Test {
protected:
    void open(const std::string& text) {
        root_ = scratchFolder("level");
        compiled_ = std::make_unique<CompiledLevels>(
            root_, std::vector<std::pair<std::string, std::string>>{{"level", text}});
        ViasIndex::clearInstance();
        RuntimeOptions options;
        options.assets = compiled_->assets();
        options.dataDir = root_ / "data";
        runtime_ = std::make_unique<GameRuntime>(options);
        runtime_->engine().log().setEcho(false);
        window_ = std::make_unique<fw::HeadlessWindow>(1280, 720);
        runtime_->engine().setWindow(window_.get());
        ASSERT_TRUE(runtime_->engine().loadSceneNow("level"));
        frame();
    }
    void TearDown() override {
        if (runtime_) runtime_->engine().setWindow(nullptr);
        runtime_.reset();
        window_.reset();
        ViasIndex::clearInstance();
    }
    fw::Engine& engine() { return runtime_->engine(); }
    void frame() { runtime_->frame(1.0 / 30); }
    // The start: the screen held in its corner, away from every piece.
    void start() {
        engine().input().pointerPressed({2, 2});
        for (int i = 0; i < 9; ++i) frame();
        engine().input().pointerReleased({2, 2});
        frame();
    }
    TrainMovement& locomotive(const std::string& name) {
        fw::GameObject* object = engine().find(name);
        EXPECT_NE(object, nullptr) << name;
        return *object->getComponent<TrainMovement>();
    }

    std::filesystem::path root_;
    std::unique_ptr<CompiledLevels> compiled_;
    std::unique_ptr<fw::HeadlessWindow> window_;
    std::unique_ptr<GameRuntime> runtime_;
};

}  // namespace
