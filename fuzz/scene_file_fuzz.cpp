// Any text as a scene file, and as a template it may use (itself, under the name "t"): either a
// scene, never of more objects than one scene may hold, or an error naming the file. Components are
// the engine's own (pictures, GUI widgets); the scene is built, not started.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include "FuzzCheck.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Json.hpp"
#include "engine/gui/GuiComponents.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/SceneFiles.hpp"

namespace {

std::size_t count(const fw::GameObject& o) {
    std::size_t n = 1;
    for (const auto& child : o.children()) n += count(*child);
    return n;
}

struct Assets {
    std::filesystem::path folder;
    fw::ComponentRegistry registry;
    Assets() {
        char pattern[] = "/tmp/ferrowick-fuzz-scene-XXXXXX";
        folder = ::mkdtemp(pattern);
        std::filesystem::create_directories(folder / "scenes");
        std::filesystem::create_directories(folder / "prefabs");
        std::ofstream(folder / "build.json") << R"({"scenes": ["fuzz"]})";
        fw::registerRenderComponents(registry);
        fw::registerGuiComponents(registry);
    }
    ~Assets() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Assets assets;
    static fw::Engine engine;
    engine.log().setEcho(false);
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::ofstream(assets.folder / "scenes" / "fuzz.scene", std::ios::binary | std::ios::trunc) << text;
    std::ofstream(assets.folder / "prefabs" / "t.prefab", std::ios::binary | std::ios::trunc) << text;
    // A fresh reader each time: templates are kept once read.
    fw::SceneFiles files(assets.folder, assets.registry);
    try {
        const std::unique_ptr<fw::Scene> scene = files.buildScene(engine, "fuzz");
        std::size_t objects = 0;
        for (const auto& root : scene->roots()) objects += count(*root);
        fuzzCheck(objects <= 200000);
    } catch (const fw::JsonError& e) {
        fuzzCheck(std::string(e.what()).find("/tmp/ferrowick-fuzz-scene-") == 0);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
