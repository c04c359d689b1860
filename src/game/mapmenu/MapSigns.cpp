/*
 * Collects the shown text labels on each GUI pass, projects them through the main camera, measures
 * their translated text and draws it flat on the screen. Signs are first gathered into a list,
 * because their places depend on one another: they are sorted from the bottom of the screen up,
 * pushed apart, and only then drawn.
 */
#include "game/mapmenu/MapSigns.hpp"

#include "engine/core/Engine.hpp"
#include "engine/gui/Gui.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/TextLabel.hpp"
#include "engine/text/TextEngine.hpp"
#include "game/services/LocaleManager.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

void MapSigns::onGUI() {
    fw::Gui* gui = engine().gui();
    const fw::GameObject* cameraObject = engine().find("Main Camera");
    const fw::Camera* camera = cameraObject ? cameraObject->getComponent<fw::Camera>() : nullptr;
    if (!gui || !camera) return;
    const int W = engine().screenWidth(), H = engine().screenHeight();
    fw::GuiStyle style;
    // At 1920 pixels wide the default size of 22 becomes 33.
    style.fontSize = fontSize * static_cast<float>(W) / 1280;
    style.alignment = fw::TextAnchor::MiddleCenter;
    style.outline = style.fontSize / 10;
    style.textColor = {1, 0.965f, 0.902f, 1};
    const float w = style.fontSize * 8, h = style.fontSize * 1.6f;
    struct Sign {
        std::string text;
        float x, y, inkWidth, inkHeight;
    };
    std::vector<Sign> signs;
    fw::TextEngine* text = gui->textEngine();
    for (const fw::TextLabel* label : engine().findObjectsOfType<fw::TextLabel>()) {
        if (!label->isActiveAndEnabled() || label->text.empty()) continue;
        const fw::Vec3 at = camera->worldToScreen(label->gameObject().position(), W, H);
        // A point with no positive depth is not in front of the camera, so its screen position
        // would be meaningless.
        if (at.z <= 0) continue;
        // The ink size given here is an estimate that stands when there is no text engine to
        // measure with.
        Sign sign{LocaleManager::getLiteral(label->text), at.x, at.y, w, 1.4f * style.fontSize};
        if (text) {
            fw::TextStyle measure;
            measure.size = style.fontSize;
            measure.outline = style.outline;
            measure.language = gui->language;
            const fw::TextLayout& laid = text->layout(sign.text, measure);
            sign.inkWidth = laid.widestLine + 2 * style.outline;
            sign.inkHeight = laid.height + 2 * style.outline;
        }
        signs.push_back(std::move(sign));
    }
    // Far off, a station's name and the star number on its board come near each other on the
    // screen: a sign that would run into one lower down is lifted clear above it.
    std::stable_sort(signs.begin(), signs.end(), [](const Sign& a, const Sign& b) { return a.y > b.y; });
    // Each sign is tested against those already placed. A lift may push it into another one, so
    // the test repeats until nothing moves; it ends because a lift only ever goes up.
    for (std::size_t i = 0; i < signs.size(); ++i)
        for (bool moved = true; moved;) {
            moved = false;
            for (std::size_t j = 0; j < i; ++j) {
                Sign& a = signs[i];
                const Sign& b = signs[j];
                if (std::abs(a.x - b.x) < (a.inkWidth + b.inkWidth) / 2 &&
                    std::abs(a.y - b.y) < (a.inkHeight + b.inkHeight) / 2) {
                    // Two signs 30 pixels high at 400 and 390: the second goes to 400 - 30 - 1 =
                    // 369.
                    a.y = b.y - (a.inkHeight + b.inkHeight) / 2 -
                          1;  // a pixel apart: rounding can never bring it back
                    moved = true;
                }
            }
        }
    for (const Sign& sign : signs) gui->label({sign.x - w / 2, sign.y - h / 2, w, h}, sign.text, &style);
}
