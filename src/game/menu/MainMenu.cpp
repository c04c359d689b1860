#include "game/menu/MainMenu.hpp"

#include "engine/core/Engine.hpp"
#include "engine/gui/Gui.hpp"
#include "game/progress/LevelSelection.hpp"

#include <glm/gtc/matrix_transform.hpp>

void MainMenu::showLabel(fw::Gui& gui, float screenWidth, float x, float y, float w, float h, float fs,
                         std::string_view text) {
    if (!textstyle) {
        textstyle.emplace();
        textstyle->font = "Fonts/GLAWB";
        textstyle->fontSize = textstyleFontSize;
        textstyle->textColor = {1, 1, 1, 1};
        textstyle->wordWrap = true;
    }
    textstyle->alignment = default_anchor;

    // Drawn at the font's own size under a uniform scale, so that every size keeps the same shapes.
    const float s = fs / 80 * (screenWidth / 800);
    const fw::Mat4 saved = gui.matrix;
    gui.matrix = glm::scale(fw::Mat4(1.0f), fw::Vec3(s, s, 1));
    const float X = x / s, Y = y / s, width = w / s, height = h / s;
    const float d = 0.001f / s * screenWidth;  // 0.001 W on screen

    textstyle->textColor = {0, 0, 0, 1};
    for (const fw::Vec2 offset :
         {fw::Vec2(2 * d, 2 * d), fw::Vec2(-d, 0), fw::Vec2(d, 0), fw::Vec2(0, -d), fw::Vec2(0, d)})
        gui.label({X + offset.x, Y + offset.y, width, height}, text, &*textstyle);
    textstyle->textColor = default_color;
    gui.label({X - 0.2f * d, Y - 0.2f * d, width, height}, text, &*textstyle);

    gui.matrix = saved;
    default_anchor = fw::TextAnchor::MiddleCenter;
    default_color = {1, 1, 1, 1};
}

void MainMenu::loadNextLevel(fw::Engine& engine) {
    const int cw = LevelSelection::currentWorld, cl = LevelSelection::currentLevel;
    if (cw >= 0 && cw < LevelSelection::worldCount && cl >= 0 &&
        cl < LevelSelection::LevelCount[static_cast<std::size_t>(cw)]) {
        LevelSelection::currentLevel = cl + 1;
        const auto& needed = LevelSelection::LevelStarsNeeded[static_cast<std::size_t>(cw)];
        if (static_cast<std::size_t>(cl) < needed.size() &&
            LevelSelection::countEarnedStars(cw) >= needed[static_cast<std::size_t>(cl)]) {
            engine.loadScene(LevelSelection::sceneName(cw, cl + 1));
            return;
        }
    }
    engine.loadScene(LevelSelection::menuScene);
}
