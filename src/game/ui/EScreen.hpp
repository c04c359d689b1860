#pragma once
// The screens of the screen-based menu.

enum class EScreen { Loading = 0, Main = 1, Worlds = 2, Levels = 3, HUD = 4 };
