#pragma once
// `ferrowick check-levels [LEVEL...] [--world W] [--jobs J]`: proves each level of the catalogue (of
// one world, or the levels named) solvable, fair and legible by playing it headless (see LevelCheck.hpp for
// the rules). One line per level, PASS or FAIL with the broken rules and their numbers, then a summary line.
// Every run is a worker process of its own (the game's level state is class-wide), J at a time, the machine's
// core count by default. Exit status 0 when every level passes, 1 when one fails, 2 for bad input.

#include <iosfwd>

struct CommandLine;

int runCheckLevelsCommand(const CommandLine& line, std::ostream& out, std::ostream& errors);
