/*
 * Gives each test a running game on temporary asset and data folders of its own. The folders are
 * built first, because the runtime's options point into them, and are removed only after the
 * runtime is gone. A test loads a scene, which also advances it by a few frames, and then looks up
 * objects by path. The ViasIndex instance is shared by the whole process, so it is cleared both
 * before the runtime is made and after it is destroyed.
 */
#pragma once
// The game as it runs, on a scratch asset folder whose prefabs and settings are the game's and whose
// scenes are this folder's fixtures.

#include "app/GameRuntime.hpp"
#include "game/track/ViasIndex.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

struct LookFolders {
    LookFolders() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        // Parameterised tests have slashes in their names, which would otherwise split the folder
        // name into nested directories.
        std::replace(name.begin(), name.end(), '/', '_');
        root = std::filesystem::temp_directory_path() /
               ("ferrowick-look-" + std::to_string(::getpid()) + "-" + name);
        // Leftovers of an earlier process with the same id must go first, since creating a link
        // that already exists throws.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "assets");
        std::filesystem::create_directories(root / "data");
        const std::filesystem::path assets(FERROWICK_ASSET_DIR),
            fixtures = std::filesystem::path(FERROWICK_TEST_DIR) / "fixtures";
        std::filesystem::create_directory_symlink(assets / "prefabs", root / "assets" / "prefabs");
        std::filesystem::create_symlink(assets / "settings.json", root / "assets" / "settings.json");
        std::filesystem::create_directory_symlink(fixtures / "scenes", root / "assets" / "scenes");
        std::filesystem::copy_file(fixtures / "build.json", root / "assets" / "build.json");
    }
    ~LookFolders() {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        // Links are removed themselves, not the folders they point to.
        std::filesystem::remove_all(root, ignored);
    }
    std::filesystem::path root;
};

class LookTest : public ::testing::Test {
protected:
    LookTest() {
        ViasIndex::clearInstance();
        RuntimeOptions options;
        options.assets = folders.root / "assets";
        options.dataDir = folders.root / "data";
        runtime = std::make_unique<GameRuntime>(options);
        runtime->engine().log().setEcho(false);
    }
    ~LookTest() override {
        runtime.reset();
        ViasIndex::clearInstance();
    }
    // Loads a fixture scene and runs its first frames (pieces make their looks at their first).
    void load(const std::string& scene, int frames = 2) {
        // A failed assertion leaves only this function; the calling test carries on.
        ASSERT_TRUE(runtime->engine().loadSceneNow(scene));
        for (int i = 0; i < frames; ++i) runtime->frame(1.0 / 60);
    }
    fw::GameObject& object(const std::string& path) {
        fw::GameObject* found = runtime->engine().find(path);
        if (!found) throw std::runtime_error("no object " + path);
        return *found;
    }

    // Declared before the runtime so that it is constructed earlier and destroyed later.
    LookFolders folders;
    std::unique_ptr<GameRuntime> runtime;
};
