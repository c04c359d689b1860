#pragma once
// The maker scene as a designer meets it: the program's runtime (headless) on a scratch data folder,
// the scene loaded, and the pointer, keys and wheel fed through the engine's input, one frame at a
// time, at the screen points where the map's tiles and the panels' buttons are drawn.

#include "app/GameRuntime.hpp"
#include "engine/gui/UiButton.hpp"
#include "engine/render/Camera.hpp"
#include "game/maker/BuildingTrack.hpp"
#include "game/maker/GameData.hpp"
#include "game/maker/MapEditor.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

class MakerTest : public ::testing::Test {
protected:
    MakerTest() : dataDir_(scratch()), runtime_(options(dataDir_)) {
        EXPECT_TRUE(engine().loadSceneNow("maker"));
        // Look down on the corner of the map the tests draw in, as a designer would pan there.
        fw::GameObject* camera = engine().find("Main Camera");
        camera->setPosition({60, 130, -40});
        frame();
    }
    ~MakerTest() override {
        engine().clear();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }

    fw::Engine& engine() { return runtime_.engine(); }
    fw::Input& input() { return engine().input(); }
    void frame() { runtime_.frame(1.0 / 60); }
    Map& map() { return *GameData::map_tracks; }
    MapEditor& editor() { return *engine().findObjectOfType<MapEditor>(); }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    // The object at a path, shown or hidden.
    fw::GameObject* object(const std::string& path) { return engine().activeScene().findPath(path); }

    // Where the middle of tile (x, z) is on the screen.
    fw::Vec2 screenOf(int x, int z) {
        const fw::Camera* camera = engine().find("Main Camera")->getComponent<fw::Camera>();
        const fw::Vec3 p = camera->worldToScreen(Map::getTiledCoordinates(x, 0, z), engine().screenWidth(),
                                                 engine().screenHeight());
        const fw::Vec2 point(p.x, p.y);
        EXPECT_TRUE(point.x > 0 && point.y > 0 && point.x < engine().screenWidth() &&
                    point.y < engine().screenHeight())
            << "tile " << x << "," << z << " is off the screen";
        EXPECT_FALSE(MapEditor::pointerOverButtonAt(engine(), point)) << "tile " << x << "," << z;
        return point;
    }

    // A press and release of the primary button, each in a frame of its own, and a frame after it
    // for what the click showed to be drawn (no hand is faster than that).
    void clickAt(fw::Vec2 point) {
        input().pointerMoved(point);
        input().pointerPressed(point);
        frame();
        input().pointerReleased(point);
        frame();
        frame();
    }
    void tap(int x, int z) { clickAt(screenOf(x, z)); }
    // A press on one tile, the pointer moved to another over two frames, and the release there.
    void drag(int fromX, int fromZ, int toX, int toZ, bool release = true) {
        const fw::Vec2 from = screenOf(fromX, fromZ), to = screenOf(toX, toZ);
        input().pointerPressed(from);
        frame();
        input().pointerMoved((from + to) * 0.5f);
        frame();
        input().pointerMoved(to);
        frame();
        if (!release) return;
        input().pointerReleased(to);
        frame();
    }
    void withKey(const char* key, const std::function<void()>& what) {
        input().keyPressed(key);
        frame();
        what();
        input().keyReleased(key);
        frame();
    }

    // The button at `path` as drawn, pressed and released with the pointer.
    void press(const std::string& path) {
        fw::GameObject* button = object(path);
        ASSERT_TRUE(button) << path;
        ASSERT_TRUE(button->activeInHierarchy()) << path << " is hidden";
        const fw::Rect box = button->getComponent<fw::UiButton>()->screenRect();
        clickAt({box.x + box.width / 2, box.y + box.height / 2});
    }
    // Whether the last GUI pass drew a button with this text.
    bool drawnButton(const std::string& text) {
        for (const fw::GuiDrawItem& item : runtime_.gui().drawList().items)
            if (item.kind == fw::GuiItemKind::Button && item.text == text) return true;
        return false;
    }

    // The codes of the tracks on the map, "x,z=code" in map order.
    std::vector<std::string> tracks() {
        std::vector<std::string> found;
        for (int x = 0; x < Map::size_x; ++x)
            for (int z = 0; z < Map::size_z; ++z)
                if (const auto* t = dynamic_cast<const BuildingTrack*>(map().getCell(x, z)))
                    found.push_back(std::to_string(x) + "," + std::to_string(z) + "=" +
                                    t->current_orientation);
        return found;
    }
    std::string codeAt(int x, int z) {
        const auto* t = dynamic_cast<const BuildingTrack*>(map().getCell(x, z));
        return t ? t->current_orientation : "none";
    }

    std::filesystem::path dataDir_;
    GameRuntime runtime_;

private:
    static std::filesystem::path scratch() {
        static int made = 0;
        return std::filesystem::path(::testing::TempDir()) /
               ("ferrowick-maker-" + std::to_string(getpid()) + "-" + std::to_string(++made));
    }
    static RuntimeOptions options(const std::filesystem::path& dir) {
        RuntimeOptions o;
        o.assets = FERROWICK_ASSET_DIR;
        o.dataDir = dir;
        return o;
    }
};
