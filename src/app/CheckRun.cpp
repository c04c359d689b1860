#include "app/CheckRun.hpp"

#include "app/GameRuntime.hpp"
#include "app/LevelRun.hpp"
#include "app/SimScript.hpp"
#include "engine/core/Engine.hpp"
#include "engine/gui/GuiDrawList.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/text/TextEngine.hpp"
#include "game/level/Agulles.hpp"
#include "game/level/Bank.hpp"
#include "game/level/Barrier.hpp"
#include "game/level/BifurcClicker.hpp"
#include "game/level/Portal.hpp"
#include "game/level/Rocks.hpp"
#include "game/level/Semaforo.hpp"
#include "game/level/SemaforoClicker.hpp"
#include "game/level/Speedup.hpp"
#include "game/level/TrainstationPickup.hpp"
#include "game/level/WorldUpdater.hpp"
#include "game/services/LocaleManager.hpp"
#include "game/track/Railway.hpp"
#include "game/track/Railway_1x1.hpp"
#include "game/track/Railway_2x2_bifurc.hpp"
#include "game/track/Road.hpp"
#include "game/track/TrainMovement.hpp"

#include <cxxabi.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>
#include <typeinfo>

namespace {

std::string typeName(const fw::Component& component) {
    int status = 0;
    const char* mangled = typeid(component).name();
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

// The pieces a player's tap acts on: the switches' tap areas and levers, lights, crossings, pads,
// rocks, stations and banks.
bool isTappablePiece(const fw::Component& c) {
    return dynamic_cast<const Railway_2x2_bifurc*>(&c) || dynamic_cast<const BifurcClicker*>(&c) ||
           dynamic_cast<const Agulles*>(&c) || dynamic_cast<const SemaforoClicker*>(&c) ||
           dynamic_cast<const Semaforo*>(&c) || dynamic_cast<const Barrier*>(&c) ||
           dynamic_cast<const Speedup*>(&c) || dynamic_cast<const Rocks*>(&c) ||
           dynamic_cast<const TrainstationPickup*>(&c) || dynamic_cast<const Bank*>(&c);
}

// What the layout is made of: every rail and road piece and every piece standing on them.
bool isLayoutPiece(const fw::Component& c) {
    return dynamic_cast<const Railway*>(&c) || dynamic_cast<const Road*>(&c) || isTappablePiece(c) ||
           dynamic_cast<const Portal*>(&c);
}

struct Box {
    fw::Vec3 lo{1e30f}, hi{-1e30f};
    bool empty() const { return lo.x > hi.x; }
    void add(fw::Vec3 p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
};

// The world box of the enabled colliders of an object and its descendants.
Box colliderBox(const fw::GameObject& object) {
    Box box;
    for (const fw::Collider* collider : object.getComponentsInChildren<fw::Collider>()) {
        if (!collider->enabled()) continue;
        const fw::Mat4 m = collider->gameObject().localToWorld();
        const fw::ColliderShape shape = collider->shape();
        const auto corners = [&](fw::Vec3 c, fw::Vec3 half) {
            for (int i = 0; i < 8; ++i) {
                const fw::Vec3 p(c.x + ((i & 1) ? half.x : -half.x), c.y + ((i & 2) ? half.y : -half.y),
                                 c.z + ((i & 4) ? half.z : -half.z));
                box.add(fw::Vec3(m * fw::Vec4(p, 1)));
            }
        };
        if (shape.kind == fw::ColliderShape::Kind::Box)
            corners(shape.center, shape.size * 0.5f);
        else if (shape.kind == fw::ColliderShape::Kind::Sphere)
            corners(shape.center, fw::Vec3(shape.radius));
        else if (shape.mesh)
            for (const fw::Vec3& p : shape.mesh->positions) box.add(fw::Vec3(m * fw::Vec4(p, 1)));
    }
    return box;
}

struct Shown {
    std::string what;  // "train locomotive", ...
    Box box;
    bool seen = false;                // in front of the camera
    fw::Rect screen;                  // where it shows, pixels
    float nearest = 0, farthest = 0;  // its depth in front of the camera, units
};

// Where the level camera shows a world box on the screen; false when part of it is behind the eye.
bool project(const fw::Camera& camera, const Box& box, int w, int h, Shown& shown) {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f, z0 = 1e30f, z1 = -1e30f;
    for (int i = 0; i < 8; ++i) {
        const fw::Vec3 p((i & 1) ? box.hi.x : box.lo.x, (i & 2) ? box.hi.y : box.lo.y,
                         (i & 4) ? box.hi.z : box.lo.z);
        const fw::Vec3 s = camera.worldToScreen(p, w, h);
        if (s.z <= 0) return false;
        x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
        z0 = std::min(z0, s.z), z1 = std::max(z1, s.z);
    }
    shown.screen = {x0, y0, x1 - x0, y1 - y0};
    shown.nearest = z0, shown.farthest = z1;
    return true;
}

struct Cover {
    std::string what;  // "the ready panel (Textures/ready_bg)", ...
    fw::Rect rect;
};

bool inside(const fw::Rect& inner, const fw::Rect& outer) {
    constexpr float slack = 1;
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.xMax() <= outer.xMax() + slack &&
           inner.yMax() <= outer.yMax() + slack;
}

std::string rectText(const fw::Rect& r) {
    char text[96];
    std::snprintf(text, sizeof text, "%.0f,%.0f %.0fx%.0f", r.x, r.y, r.width, r.height);
    return text;
}

// What the level controller drew this pass: the ready panel (and the tutorial box, if the level has
// one) before the start, the HUD after it.
std::vector<Cover> coversOf(const fw::GuiDrawList& list, const WorldUpdater& level, fw::TextEngine* text,
                            const std::string& screen, bool beforeStart) {
    std::vector<Cover> covers;
    const std::string prompt = LocaleManager::getLiteral("READY"),
                      noTrains = LocaleManager::getLiteral("NEED_TRAINS");
    for (const fw::GuiDrawItem& item : list.items) {
        if (item.owner != &level) continue;
        fw::Rect rect = item.rect.normalized();
        std::string what;
        if (item.kind == fw::GuiItemKind::Label) {
            // The pulsing prompt to hold is read through, over the middle of the board, and goes at
            // the start; the panel is the box and its "Level N".
            if (item.text.empty() || item.text == prompt || item.text == noTrains) continue;
            // The text's own width: a wrapped block spans its box, its lines do not.
            fw::Rect block = item.textRect.normalized();
            if (text) {
                const float ink = text->layout(item.text, item.textStyle()).widestLine;
                if (ink < block.width) {
                    block.x +=
                        (block.width - ink) * 0.5f * static_cast<float>(fw::anchorColumn(item.alignment));
                    block.width = ink;
                }
            }
            rect = fw::transformedBounds(item.matrix, block);
            what = "\"" + item.text + "\"";
        } else {
            what = item.texture.empty() ? fw::guiItemKindName(item.kind) : item.texture;
        }
        if (rect.width <= 0 || rect.height <= 0) continue;
        // Before the start the tutorial box at the bottom is read with the board; in play a piece's
        // tutorial box comes and goes within seconds.
        const bool tutorial = inside(rect, level.rect_tutorial_bottom_original) ||
                              inside(rect, WorldUpdater::tutorial_rect_original) ||
                              (!level.tutorial_image.empty() && item.texture == level.tutorial_image);
        if (tutorial && !beforeStart) continue;
        covers.push_back(
            {(tutorial ? std::string("the tutorial box:") : screen) + " " + what + " at " + rectText(rect),
             rect});
    }
    return covers;
}

std::vector<Shown> shownObjects(fw::Engine& engine, const std::vector<TapTarget>& taps) {
    std::vector<Shown> shown;
    for (TrainMovement* train : engine.findObjectsOfType<TrainMovement>())
        shown.push_back({(train->is_wagon ? "wagon " : "train ") + train->gameObject().path(),
                         colliderBox(train->gameObject()),
                         false,
                         {}});
    for (Railway_1x1* piece : engine.findObjectsOfType<Railway_1x1>())
        if (piece->frenando && piece->color >= 1)
            shown.push_back(
                {"destination " + piece->gameObject().path(), colliderBox(piece->gameObject()), false, {}});
    // What a player's tap acts on, as the solver sees it.
    for (const TapTarget& tap : taps)
        if (const fw::GameObject* o = engine.activeScene().findPath(tap.path))
            shown.push_back({tap.kind + " " + tap.path, colliderBox(*o), false, {}});
    std::erase_if(shown, [](const Shown& s) { return s.box.empty(); });
    return shown;
}

// Each shown object inside the screen less its margin, between the camera's near and far planes
// (what lies outside them is not drawn, and no tap's ray reaches it), and clear of what covers the
// board.
void judgeLegibility(const std::vector<Shown>& shown, int w, int h, float nearClip, float farClip,
                     const std::vector<Cover>& covers, fw::Json& problems) {
    const std::string screen = std::to_string(w) + "x" + std::to_string(h);
    const float mx = CheckRun::kMargin * static_cast<float>(w),
                my = CheckRun::kMargin * static_cast<float>(h);
    const fw::Rect safe{mx, my, static_cast<float>(w) - 2 * mx, static_cast<float>(h) - 2 * my};
    for (const Shown& s : shown) {
        const fw::Rect& r = s.screen;
        if (!s.seen) {
            problems.push(fw::Json::string("at " + screen + ": " + s.what + " is behind the camera"));
            continue;
        }
        if (s.farthest > farClip || s.nearest < nearClip) {
            char range[96];
            std::snprintf(range, sizeof range, "%.1f to %.1f units off, outside the camera's %.1f to %.1f",
                          s.nearest, s.farthest, nearClip, farClip);
            problems.push(fw::Json::string("at " + screen + ": " + s.what + " lies " + range));
        }
        if (r.x < safe.x || r.y < safe.y || r.xMax() > safe.xMax() || r.yMax() > safe.yMax())
            problems.push(fw::Json::string("at " + screen + ": " + s.what + " shows at " + rectText(r) +
                                           ", outside " + rectText(safe)));
        // The first thing over it is enough to name (an outlined label is drawn several times).
        for (const Cover& c : covers) {
            const fw::Rect both = r.intersection(c.rect);
            if (both.width > 0 && both.height > 0) {
                problems.push(fw::Json::string("at " + screen + ": " + s.what + " at " + rectText(r) +
                                               " lies under " + c.what));
                break;
            }
        }
    }
}

// The layout, with no regard to where it stands or which way it faces: each piece's kind, its
// half-cell and height level and its heading in quarter turns, after moving the layout to its own
// corner; of the four quarter turns of the whole, the one that reads first.
std::string layoutOf(fw::Engine& engine) {
    struct Piece {
        std::string kind;
        int x, z, y, heading;
    };
    std::vector<Piece> pieces;
    std::set<const fw::GameObject*> seen;
    for (const auto& root : engine.activeScene().roots()) {
        for (fw::Component* c : root->getComponentsInChildren<fw::Component>(true)) {
            if (!isLayoutPiece(*c)) continue;
            const fw::GameObject& o = c->gameObject();
            std::string kind = typeName(*c);
            if (const auto* sw = dynamic_cast<const Railway_2x2_bifurc*>(c))
                kind += " type " + std::to_string(sw->tipo_bifurcacion);
            const fw::Vec3 p = o.position();
            pieces.push_back({kind, static_cast<int>(std::lround(p.x / 2.5f)),
                              static_cast<int>(std::lround(p.z / 2.5f)),
                              static_cast<int>(std::lround(p.y / 11.0f)),
                              static_cast<int>(std::lround(o.heading() / 90.0f)) % 4});
        }
    }
    std::string best;
    for (int turn = 0; turn < 4; ++turn) {
        std::vector<Piece> turned = pieces;
        for (Piece& p : turned)
            for (int k = 0; k < turn; ++k) p = {p.kind, p.z, -p.x, p.y, (p.heading + 1) % 4};
        int minX = 0, minZ = 0;
        if (!turned.empty()) {
            minX =
                std::min_element(turned.begin(), turned.end(), [](auto& a, auto& b) { return a.x < b.x; })->x;
            minZ =
                std::min_element(turned.begin(), turned.end(), [](auto& a, auto& b) { return a.z < b.z; })->z;
        }
        std::vector<std::string> lines;
        for (const Piece& p : turned)
            lines.push_back(p.kind + " " + std::to_string(p.x - minX) + "," + std::to_string(p.z - minZ) +
                            "," + std::to_string(p.y) + " " + std::to_string(p.heading * 90));
        std::sort(lines.begin(), lines.end());
        std::string text;
        for (const std::string& l : lines) text += l + "\n";
        if (turn == 0 || text < best) best = text;
    }
    return best;
}

}  // namespace

// Fields: "error" (the run could not be made), "load_log" (warnings and errors logged while the
// level set itself up), "min_clicks", "started", "end", "stars", "num_clicks", "error_cause",
// "play_time" (seconds from the start to the end of the level, or of the run), "derailed" (the
// first vehicle that did, or ""), "legibility" (what does not show clear), "hud_seen", "layout".
fw::Json CheckRun::play(const CheckRunSpec& spec) {
    fw::Json result = fw::Json::object();
    try {
        LevelRunOptions options;
        options.scene = spec.scene;
        options.script = SimScript::parse(spec.script, spec.scriptName);
        // Any press while the level waits starts it.
        double start = -1, lastAction = 0;
        for (const SimAction& a : options.script.actions()) {
            lastAction = std::max(lastAction, a.time + a.duration);
            const bool press =
                a.kind == SimAction::Hold || a.kind == SimAction::Tap || a.kind == SimAction::Down;
            if (press && start < 0) start = a.time;
        }
        // Long enough for the play the rule allows after the start (a level that never starts is
        // given a few seconds to show it).
        options.seconds = (start < 0 ? lastAction + 5 : start + spec.playSeconds) + 1;
        options.screenWidth = spec.screenWidth;
        options.screenHeight = spec.screenHeight;
        options.assets = spec.assets;
        options.settings = spec.settings;
        options.stopWhenFinished = true;
        options.record = true;  // for the objects a player can tap

        const std::string screen = std::to_string(spec.screenWidth) + "x" + std::to_string(spec.screenHeight);
        long frames = 0;
        bool started = false, hudSeen = false;
        double playTime = 0;
        std::string derailed;
        std::vector<Shown> shown;
        float nearClip = 0, farClip = 0;  // the level camera's, as the first frame was drawn
        std::vector<Cover> covers;
        const WorldUpdater* level = nullptr;
        const fw::Camera* camera = nullptr;
        int end = 0, stars = 0, clicks = 0, minClicks = 0;
        std::string cause;
        std::unique_ptr<LevelRun> run;
        options.afterFrame = [&](GameRuntime& runtime, double) {
            fw::Engine& engine = runtime.engine();
            if (++frames == 1) {
                // The level has set itself up and drawn its first pass.
                fw::Json loadLog = fw::Json::array();
                for (const fw::LogLine& l : engine.log().lines())
                    if (l.level != fw::LogLevel::Info)
                        loadLog.push(
                            fw::Json::string(std::string(fw::logLevelName(l.level)) + ": " + l.text));
                result.set("load_log", std::move(loadLog));
                level = engine.findObjectOfType<WorldUpdater>();
                if (!level) return false;
                camera = level->gameObject().getComponent<fw::Camera>();
                if (!camera && engine.physics()) camera = engine.physics()->tapCamera();
                minClicks = level->minClicks;
                result.set("min_clicks", fw::Json::number(minClicks));
                result.set("layout", fw::Json::string(layoutOf(engine)));
                shown = shownObjects(engine, run->tapTargets());
                // Where the level camera shows them, as the first frame was drawn.
                if (camera) {
                    // Kept, for the camera goes with the scene before the level is judged.
                    nearClip = camera->nearClip, farClip = camera->farClip;
                    for (Shown& o : shown)
                        o.seen = project(*camera, o.box, spec.screenWidth, spec.screenHeight, o);
                }
                covers = coversOf(runtime.gui().drawList(), *level, runtime.text(), "the ready panel:", true);
            }
            if (!level) return false;
            if (WorldUpdater::state != 0) started = true;
            const double sinceStart = engine.time().realtimeSinceStartup() - WorldUpdater::start_time;
            if (started && !hudSeen && !WorldUpdater::finished && sinceStart >= 0.6) {
                hudSeen = true;
                std::vector<Cover> hud =
                    coversOf(runtime.gui().drawList(), *level, runtime.text(), "the HUD:", false);
                covers.insert(covers.end(), hud.begin(), hud.end());
            }
            if (derailed.empty())
                for (TrainMovement* train : engine.findObjectsOfType<TrainMovement>())
                    if (train->descarrilado == 1) {
                        derailed = train->gameObject().path();
                        break;
                    }
            if (started) playTime = sinceStart;
            end = level->end;
            stars = end == 2 ? level->starsFor(WorldUpdater::num_clicks_final) : 0;
            clicks = WorldUpdater::num_clicks;
            cause = WorldUpdater::error_cause;
            return !(started && sinceStart > spec.playSeconds);
        };
        run = std::make_unique<LevelRun>(std::move(options));
        const int status = run->run();
        if (frames == 0 || status != 0) {
            result.set("error", fw::Json::string(run->error().empty() ? "the run stopped" : run->error()));
            if (frames == 0) return result;
        }
        if (!level) {
            result.set("error", fw::Json::string("the scene has no level controller (WorldUpdater)"));
            return result;
        }
        fw::Json legibility = fw::Json::array();
        if (camera)
            judgeLegibility(shown, spec.screenWidth, spec.screenHeight, nearClip, farClip, covers,
                            legibility);
        else
            legibility.push(fw::Json::string("at " + screen + ": the level has no camera"));
        result.set("started", fw::Json::boolean(started));
        result.set("end", fw::Json::number(end));
        result.set("stars", fw::Json::number(stars));
        result.set("num_clicks", fw::Json::number(clicks));
        result.set("error_cause", fw::Json::string(cause));
        result.set("play_time", fw::Json::number(playTime));
        result.set("derailed", fw::Json::string(derailed));
        result.set("legibility", std::move(legibility));
        result.set("hud_seen", fw::Json::boolean(hudSeen));
    } catch (const std::exception& e) {
        result.set("error", fw::Json::string(e.what()));
    }
    return result;
}
