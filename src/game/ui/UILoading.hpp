#pragma once
// The loading screen of the screen-based menu: it only shows and hides.

#include "game/ui/UIScreen.hpp"

class UILoading : public UIScreen {};
