#pragma once
// The game-service class the game is built with; a platform build replaces its native operations.

#include "game/progress/EditorGameServices.hpp"

class GameServices : public EditorGameServices {};
