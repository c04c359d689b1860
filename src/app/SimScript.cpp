#include "app/SimScript.hpp"

#include "engine/core/Engine.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/platform/SafeFile.hpp"
#include "engine/render/Camera.hpp"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace {

// Times and pixels: finite and not negative ("inf" and "nan" are numbers to from_chars).
bool parseNumber(const std::string& text, double& out) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(out) && out >= 0 &&
           out <= 1e9;
}

// A key the window can send: SDL's key names, which Input uses in lower case.
bool isKeyName(const std::string& name) {
    if (name.empty()) return false;
    for (const char c : name)
        if (c >= 'A' && c <= 'Z') return false;
    return SDL_GetKeyFromName(name.c_str()) != SDLK_UNKNOWN;
}

}  // namespace

SimScript SimScript::load(const std::filesystem::path& file) {
    std::error_code error;
    if (std::filesystem::is_directory(file, error))
        throw std::runtime_error(file.string() + ": cannot read the script: it is a folder");
    std::string text;
    try {
        text = fw::SafeFile::read(file, largestScript);
    } catch (const std::exception& e) {
        throw std::runtime_error(file.string() + ": cannot read the script (" + e.what() + ")");
    }
    return parse(text, file.string());
}

SimScript SimScript::parse(const std::string& text, const std::string& fileName) {
    SimScript script;
    script.fileName_ = fileName;
    // A byte-order mark an editor may have put first, as every text file of the game allows.
    std::istringstream lines(text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty() || w[0][0] == '#') continue;

        const auto fail = [&](const std::string& what) {
            throw std::runtime_error(fileName + ":" + std::to_string(number) + ": " + what);
        };
        SimAction action{};
        action.line = number;
        if (!parseNumber(w[0], action.time)) fail("expected a time in seconds, not '" + w[0] + "'");
        if (w.size() < 2)
            fail("expected an action after the time (hold, tap, key, down, up, move, rdown, rup, wheel)");
        const std::string& verb = w[1];
        double x = 0, y = 0;
        if (verb == "hold") {
            if (w.size() != 3 || !parseNumber(w[2], action.duration)) fail("expected 'T hold SECONDS'");
            action.kind = SimAction::Hold;
        } else if (verb == "tap" || verb == "key") {
            if (w.size() != 3) fail("expected 'T " + verb + (verb == "tap" ? " PATH'" : " NAME'"));
            action.kind = verb == "tap" ? SimAction::Tap : SimAction::Key;
            action.text = w[2];
            if (verb == "key" && !isKeyName(action.text))
                fail("unknown key '" + action.text +
                     "' (key names as the window gives them: escape, return, "
                     "space, left, a, ...)");
        } else if (verb == "down" || verb == "up" || verb == "move" || verb == "rdown" || verb == "rup") {
            if (w.size() != 4 || !parseNumber(w[2], x) || !parseNumber(w[3], y))
                fail("expected 'T " + verb + " X Y' in pixels");
            action.kind = verb == "down"    ? SimAction::Down
                          : verb == "up"    ? SimAction::Up
                          : verb == "move"  ? SimAction::Move
                          : verb == "rdown" ? SimAction::SecondaryDown
                                            : SimAction::SecondaryUp;
            action.x = static_cast<float>(x);
            action.y = static_cast<float>(y);
        } else if (verb == "wheel") {
            double notches = 0;
            const bool towards = w.size() == 3 && !w[2].empty() && w[2][0] == '-';
            if (w.size() != 3 || !parseNumber(towards ? w[2].substr(1) : w[2], notches))
                fail("expected 'T wheel NOTCHES'");
            action.kind = SimAction::Wheel;
            action.x = static_cast<float>(towards ? -notches : notches);
        } else {
            fail("unknown action '" + verb + "' (hold, tap, key, down, up, move, rdown, rup, wheel)");
        }
        script.actions_.push_back(action);
    }
    // In time order; actions at the same time keep the order of the file.
    std::stable_sort(script.actions_.begin(), script.actions_.end(),
                     [](const SimAction& a, const SimAction& b) { return a.time < b.time; });
    return script;
}

void SimScript::feed(fw::Engine& engine, double realTime) {
    fw::Input& input = engine.input();
    const fw::Vec2 centre(engine.screenWidth() / 2.0f, engine.screenHeight() / 2.0f);

    // Releases of taps and keys pressed last frame, so the game sees the press and then the release.
    bool released = !nextFrame_.empty();
    for (const Release& r : nextFrame_) {
        if (r.key.empty())
            input.pointerReleased(r.at);
        else
            input.keyReleased(r.key);
    }
    nextFrame_.clear();

    // Holds that are over.
    std::erase_if(holds_, [&](const Release& r) {
        if (r.time > realTime) return false;
        input.pointerReleased(r.at);
        released = true;
        return true;
    });

    // One action a frame, and none in a frame that releases: a frame carries one press and one
    // release of the pointer to the game, so actions due at one moment go out on the frames that
    // follow, in the order of the file. A small allowance: frame times are sums of 1/fps and may
    // fall a hair short of a round time.
    constexpr double kSlack = 1e-9;
    if (released || next_ >= actions_.size() || actions_[next_].time > realTime + kSlack) return;
    const SimAction& a = actions_[next_++];
    switch (a.kind) {
        case SimAction::Hold:
            input.pointerPressed(centre);
            holds_.push_back({a.time + a.duration, {}, centre});
            break;
        case SimAction::Tap: {
            const fw::Vec2 at = tapPoint(engine, a);
            input.pointerPressed(at);
            nextFrame_.push_back({0, {}, at});
            break;
        }
        case SimAction::Key:
            input.keyPressed(a.text);
            nextFrame_.push_back({0, a.text, {}});
            break;
        case SimAction::Down:
            input.pointerPressed({a.x, a.y});
            break;
        case SimAction::Up:
            input.pointerReleased({a.x, a.y});
            break;
        case SimAction::Move:
            input.pointerMoved({a.x, a.y});
            break;
        case SimAction::SecondaryDown:
            input.pointerMoved({a.x, a.y});
            input.secondaryPressed({a.x, a.y});
            break;
        case SimAction::SecondaryUp:
            input.pointerMoved({a.x, a.y});
            input.secondaryReleased({a.x, a.y});
            break;
        case SimAction::Wheel:
            input.scrolled(a.x);
            break;
    }
}

void SimScript::startAt(double sceneStart) {
    for (SimAction& a : actions_) a.time += sceneStart;
}

double SimScript::nextDue() const {
    if (!nextFrame_.empty()) return 0;
    double due = next_ < actions_.size() ? actions_[next_].time : std::numeric_limits<double>::infinity();
    for (const Release& r : holds_) due = std::min(due, r.time);
    return due;
}

fw::Vec2 SimScript::tapPoint(fw::Engine& engine, const SimAction& action) const {
    const auto fail = [&](const std::string& what) {
        throw std::runtime_error(fileName_ + ":" + std::to_string(action.line) + ": tap " + action.text +
                                 ": " + what);
    };
    fw::GameObject* target = engine.activeScene().findPath(action.text);
    if (!target) target = engine.persistentScene().findPath(action.text);
    if (!target) fail("no such object");
    // Its own collider, or else the first among its descendants (a piece under its prefab's root).
    const fw::Collider* collider = target->getComponent<fw::Collider>();
    if (!collider) collider = target->getComponentInChildren<fw::Collider>();
    if (!collider || !collider->enabled() || !collider->gameObject().activeInHierarchy())
        fail("the object has no tap collider");
    target = &collider->gameObject();
    const fw::Camera* camera = engine.physics() ? engine.physics()->tapCamera() : nullptr;
    if (!camera) fail("no camera to tap through");

    // The middle of the collider's shape, on the screen.
    const fw::ColliderShape shape = collider->shape();
    const fw::Vec4 world = target->localToWorld() * fw::Vec4(shape.center, 1);
    const fw::Vec3 screen =
        camera->worldToScreen(fw::Vec3(world), engine.screenWidth(), engine.screenHeight());
    const fw::Vec2 at(screen.x, screen.y);
    if (screen.z <= 0 || at.x < 0 || at.y < 0 || at.x >= static_cast<float>(engine.screenWidth()) ||
        at.y >= static_cast<float>(engine.screenHeight()))
        fail("its tap collider is off the screen");
    if (engine.pointerOnGui(at)) fail("a control of the GUI covers its screen point");
    fw::GameObject* hit = engine.pick(at);
    if (!hit) fail("the picker finds nothing at its screen point");
    if (hit != target) fail("the picker finds " + hit->path() + " at its screen point instead");
    return at;
}
