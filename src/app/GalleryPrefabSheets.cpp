/*
 * Photographs templates one at a time and collects the shots into one contact sheet per era. A
 * single window, GameRuntime and renderer serve the whole run, while each template gets a fresh
 * scene in a fixed order: board, template, one frame to build its looks, measuring, camera, more
 * frames, screenshot. The measured bounds drive both the board's scale and the camera's distance,
 * so they must be taken after that first frame. Shots pass through one file in a temporary folder,
 * which also holds the runtime's data folder.
 */
#include "app/GalleryPrefabSheets.hpp"

#include "app/ContactSheet.hpp"
#include "app/GameRuntime.hpp"
#include "engine/platform/PngFile.hpp"
#include "engine/platform/SdlWindow.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/GlRenderer.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/look/EraStyle.hpp"
#include "game/scenery/Diorama.hpp"
#include "game/track/CarMovement.hpp"
#include "game/track/TrainMovement.hpp"
#include "game/track/ViasIndex.hpp"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <set>

namespace {

constexpr int kShotWidth = 480, kShotHeight = 320;
constexpr float kFieldOfView = 32;

// Nothing to see: sound players and services.
const std::set<std::string> kSkipped{"GameServices", "SoundManager", "TrainSoundManager",
                                     "Trains/TrainAudios", "Trains/CollisionWarning"};

// Where a template stands when a level places it: vehicles on the rails (their model's forward is
// its -y, turned to run along +x), cars on the road, passengers in their queue, the rest at ground
// level or on the cell they are laid on.
struct Placement {
    fw::Vec3 position{0, 0, 0}, euler{0, 0, 0};
};
Placement placementOf(const std::string& name) {
    // `rfind(prefix, 0) == 0` is a starts-with test, since a match may only begin at index 0.
    // "wagon", "Car" and "Cow" must match whole; "Trains/Flag" falls through to the last test and
    // stands at 4.4 without a turn, and a name that matches nothing stays at the origin.
    if (name.rfind("locomotive", 0) == 0 || name == "wagon") return {{0, 4.4f, 0}, {270, 90, 0}};
    if (name == "Car") return {{0, 4.2439224f, 0}, {270, 90, 0}};
    if (name.rfind("Passenger_", 0) == 0) return {{0, 1.602107f, 0}, {270, 0, 0}};
    if (name == "Cow") return {{0, 3.7f, 0}, {0, 0, 0}};
    if (name.rfind("Trains/", 0) == 0) return {{0, 4.4f, 0}, {0, 0, 0}};
    return {};
}

// The world bounds of what an object and its descendants draw.
void bounds(const fw::GameObject& object, fw::Vec3& low, fw::Vec3& high) {
    // Only widens `low` and `high`, so the caller must start them inverted (low huge, high hugely
    // negative). If nothing visible is found they stay inverted, which is how the caller
    // recognises an empty template.
    for (const fw::MeshRenderer* r : object.getComponentsInChildren<fw::MeshRenderer>()) {
        if (!r->visible) continue;
        const fw::Mat4 model = r->gameObject().localToWorld();
        const auto take = [&](fw::Vec3 p) {
            const fw::Vec3 w(model * fw::Vec4(p, 1));
            low = glm::min(low, w);
            high = glm::max(high, w);
        };
        // Real vertices are transformed one by one, which keeps the box tight for a turned model;
        // transforming a local box would overstate it.
        if (r->meshData) {
            for (fw::Vec3 p : r->meshData->positions) take(p);
        } else {
            // Without mesh data a unit cube around the origin stands in. The three low bits of `i`
            // choose the sign on x, y and z: i = 5 (binary 101) gives (0.5, -0.5, 0.5).
            for (int i = 0; i < 8; ++i)
                take({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
        }
    }
}

}  // namespace

std::vector<std::string> GalleryPrefabSheets::templates(const std::filesystem::path& assets) {
    std::vector<std::string> names;
    const std::filesystem::path root = assets / "prefabs";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".prefab") continue;
        // The name uses forward slashes, so it can be compared with the entries of kSkipped and
        // the prefixes in placementOf.
        std::string name = std::filesystem::relative(entry.path(), root).replace_extension().generic_string();
        if (!kSkipped.count(name)) names.push_back(std::move(name));
    }
    // Directory iteration has no specified order; sorting gives the sheets the same order on each
    // run.
    std::sort(names.begin(), names.end());
    return names;
}

void GalleryPrefabSheets::write(const std::filesystem::path& assets, const std::filesystem::path& outDir,
                                const SheetFont& font, std::ostream& out) {
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("ferrowick-gallery-" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch);
    // Declared before the window and the runtime, so it is destroyed after them and the data
    // folder is still there while the runtime shuts down. The error_code overload keeps a failed
    // removal from throwing out of a destructor.
    struct Cleanup {
        std::filesystem::path folder;
        ~Cleanup() {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    } cleanup{scratch};

    fw::SdlWindow window("ferrowick gallery", kShotWidth, kShotHeight, fw::SdlWindow::Antialiasing::Msaa);
    RuntimeOptions options;
    options.assets = assets;
    // An empty dataDir would mean the player's own data folder; this one starts with no stored
    // progress and leaves the player's alone.
    options.dataDir = scratch / "data";
    std::filesystem::create_directories(options.dataDir);
    GameRuntime runtime(options);
    fw::Engine& engine = runtime.engine();
    engine.log().setEcho(false);
    engine.setWindow(&window);
    fw::GlRenderer renderer;  // the full-size shadow map: the sheets are for looking at closely
    engine.setRenderHook([&] { renderer.draw(engine, window.width(), window.height()); });

    const std::vector<std::string> names = templates(assets);
    for (Era era : {Era::Industrial, Era::FarWest, Era::Modern, Era::Future}) {
        const std::string style = EraStyle::name(era);
        ContactSheet sheet("every template, " + style + " style, three-quarter view", 1920, {70, 74, 80},
                           font);
        for (const std::string& name : names) {
            // The index is a shared instance that replacing the scene does not visibly reset here,
            // so it is dropped before each template and once more at the end.
            ViasIndex::clearInstance();
            engine.replaceScene(std::make_unique<fw::Scene>("gallery", -1));
            fw::Scene& scene = engine.activeScene();
            // The board first, so that the template's models are built in its era.
            auto board = std::make_unique<fw::GameObject>(engine, "diorama");
            Diorama& diorama = board->addComponent<Diorama>();
            diorama.style = style;
            diorama.scenery = 0;
            diorama.size = {40, 40};
            board->setPosition({0, 3.7f, 0});
            fw::GameObject& boardObject = scene.addRoot(std::move(board));

            const Placement at = placementOf(name);
            fw::GameObject* instance = engine.instantiate(name, at.position, fw::quatFromEuler(at.euler));
            // Decided by component, not by name as in placementOf. `instance` is tested first
            // because it may be null.
            const bool vehicle = instance && (instance->getComponent<TrainMovement>() ||
                                              instance->getComponent<CarMovement>());
            // Rails go under vehicles without a CarMovement, that is, trains. They are
            // instantiated apart from the template, and the measuring below walks only the
            // template's own descendants.
            if (vehicle && !instance->getComponent<CarMovement>())
                for (float x : {-5.0f, 0.0f, 5.0f})
                    engine.instantiate("Railway_1x1", {x, 0, 0}, fw::Quat(1, 0, 0, 0));
            // Pieces make their looks at their first frame: then fit the camera to what the template
            // draws, and the board to that.
            engine.time().setTimeScale(vehicle ? 0 : 1);
            // A template may take itself away at its first frame (a second copy of a service does).
            const fw::Ref<fw::GameObject> placed = instance;
            runtime.frame(1.0 / 60);
            instance = placed.get();
            fw::Vec3 low(1e9f), high(-1e9f);
            if (instance) bounds(*instance, low, high);
            // Nothing was drawn, or the template is gone: collapse the box to the place it was
            // put, so that the camera still has a finite target.
            if (low.x > high.x) low = high = at.position;
            const fw::Vec3 centre = (low + high) * 0.5f;
            // Half the box's diagonal is the radius of a sphere around it, which fits from
            // whatever side it is seen. A box of 6 by 8 by 0 has a diagonal of 10, so radius 5,
            // board side max(16, 18) = 18 and board scale 18 / 40 = 0.45.
            const float radius = std::max(2.0f, glm::length(high - low) * 0.5f);
            const float side = std::max(16.0f, 2.4f * radius + 6);
            boardObject.setLocalScale({side / diorama.size.x, 1, side / diorama.size.y});

            fw::GameObject& camera = scene.addRoot(std::make_unique<fw::GameObject>(engine, "Main Camera"));
            camera.setTag("MainCamera");
            fw::Camera& lens = camera.addComponent<fw::Camera>();
            lens.fieldOfView = kFieldOfView;
            camera.setRotation(fw::quatFromEuler({35, 35, 0}));
            // A sphere touches the edges of a view cone at radius / sin(half angle); 5% is added
            // as a margin. Radius 5 gives 5 / sin(16°) * 1.05, about 19.05.
            const float distance = radius / std::sin(glm::radians(kFieldOfView * 0.5f)) * 1.05f;
            // Backs away along the camera's own view direction, so the rotation must be set before
            // this.
            camera.setPosition(centre - camera.forward() * distance);
            lens.nearClip = std::max(0.1f, distance - radius * 3);
            lens.background = EraStyle::palette(era).sky;

            for (int frame = 0; frame < (vehicle ? 2 : 20); ++frame) runtime.frame(1.0 / 30);
            const std::filesystem::path shot = scratch / "shot.png";
            std::string error;
            fw::Image picture;
            // Checked again because the template may also vanish during the frames just run. The
            // sheet then gets an empty picture under the name, as it does when the screenshot
            // fails.
            if (placed && window.saveScreenshot(shot, error)) picture = fw::PngFile::read(shot);
            sheet.add(name, picture);
        }
        const std::filesystem::path file = outDir / ("prefabs-" + style + ".png");
        fw::PngFile::write(file, sheet.compose());
        out << file.string() << ": " << names.size() << " templates in the " << style << " style\n";
    }
    engine.time().setTimeScale(1);
    // The hook refers to the local renderer and window, and the engine outlives the renderer,
    // which is destroyed before the runtime; hook and window are therefore detached first.
    engine.setRenderHook(nullptr);
    engine.setWindow(nullptr);
    ViasIndex::clearInstance();
}
