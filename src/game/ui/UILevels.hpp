#pragma once
// The level list of one world: a box per level, with the player's total stars. A level can be
// chosen as in the main menu's grid: once it is complete, or when the level before it is complete
// (the first always) and the stars earned on the levels before it reach its requirement. A chosen
// level's scene is loaded.

#include "engine/core/Math.hpp"
#include "engine/gui/UiButton.hpp"
#include "engine/gui/UiText.hpp"
#include "game/ui/UILevelBox.hpp"
#include "game/ui/UIScreen.hpp"

#include <memory>
#include <string>
#include <vector>

class UILevels : public UIScreen {
public:
    fw::Ref<fw::GameObject> parentObj;
    std::string levelObj;  // box template path
    fw::Ref<fw::UiButton> backButton;
    fw::Ref<fw::UiText> totalStarsText;
    std::vector<fw::Ref<UILevelBox>> uiLevelList;
    std::vector<std::string> levelsName;
    std::vector<std::shared_ptr<const fw::Texture>> levelsActiveImage, levelsDisabledImage;
    std::vector<bool> levelsIsActive;
    int totalEarnedStars = 0;
    int currentWorld = 0;
    int columns = 6;
    fw::Vec2 spacing{150, 150};

    float refusedAt = -1e9f;  // real time of the last choice of a level with no scene yet

    void onGUI() override;
    void Init(int w);
    void Next(int n);
    void LoadLevel(int n);
    // Whether 0-based level k of world w can be chosen.
    static bool isLevelChoosable(int w, int k);

private:
    void fill();
    void destroyBoxes();
};
