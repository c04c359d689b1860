#pragma once
// The in-game screen of the screen-based menu: nothing on it yet; it only shows and hides.

#include "game/ui/UIScreen.hpp"

class UIHUD : public UIScreen {};
