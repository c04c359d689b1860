#pragma once
// `ferrowick`: the game in a window, on the real clock.

#include "app/CommandLine.hpp"

#include <iosfwd>

// Returns the exit code: 0 when the window was closed or the game quit, 1 when the window or the
// screenshot failed, 2 for bad input.
int runPlayCommand(const CommandLine& line, std::ostream& out, std::ostream& errors);
