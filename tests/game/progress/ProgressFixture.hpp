#pragma once
// A fresh data folder and preference store, the shipped settings applied and every class-wide
// progress value put back to its start, for each test.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/platform/Settings.hpp"
#include "game/progress/GameServicesBase.hpp"
#include "game/progress/GameServicesTrain.hpp"
#include "game/progress/Keys.hpp"
#include "game/progress/KnownKeys.hpp"
#include "game/progress/LevelSelection.hpp"
#include "game/progress/Logros.hpp"
#include "game/progress/PlayerPrefsCustom.hpp"
#include "game/progress/ProgressSettings.hpp"
#include "game/progress/Tracker.hpp"

class ProgressFixture : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("ferrowick-progress-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        log.setEcho(false);
        settings = fw::Settings::load(std::filesystem::path(FERROWICK_ASSET_DIR) / "settings.json");
        ProgressSettings::apply(settings);
        resetAll();
        openStore();
    }

    void TearDown() override {
        attachment = {};
        store.reset();
        resetAll();
        std::filesystem::remove_all(folder);
    }

    static void resetAll() {
        PlayerPrefsCustom::reset();
        LevelSelection::reset();
        Logros::reset();
        GameServicesBase::reset();
        Tracker::reset();
        Keys::reset();
        GameServicesTrain::reset();
        KnownKeys::reset();
    }

    // Closes and reopens the store, as a restart of the program would.
    void openStore() {
        attachment = {};
        store.reset();
        store = std::make_unique<fw::PreferenceStore>(folder / "preferences.sqlite", log);
        attachment = PlayerPrefsCustom::attach(*store, log, folder);
    }

    bool logged(fw::LogLevel level, const std::string& part) const {
        for (const auto& line : log.lines()) {
            if (line.level == level && line.text.find(part) != std::string::npos) return true;
        }
        return false;
    }

    std::filesystem::path saveFile() const { return folder / "Korvane Games" / "Ferrowick" / "data.fws"; }

    std::filesystem::path folder;
    fw::Log log;
    fw::Settings settings;
    std::unique_ptr<fw::PreferenceStore> store;
    PlayerPrefsCustom::Attachment attachment;
};

// The same, with an engine whose preference store is the test's store, for the progress components.
class EngineProgressFixture : public ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        engine.setPreferences(store.get());
        engine.log().setEcho(false);
    }
    void TearDown() override {
        engine.clear();
        engine.setPreferences(nullptr);
        ProgressFixture::TearDown();
    }
    // Reopens the store (see `openStore`) and hands the new one to the engine.
    void restart() {
        openStore();
        engine.setPreferences(store.get());
    }

    fw::Engine engine;
};
