#pragma once
// `ferrowick playthrough [--until W:P | --until-missing] [--solutions DIR] [--follow]`: the whole
// game played from an empty save through the real menus and stories, every level won with its
// stored solution, to the credits (or to the level `--until` names, or to the first level of the
// catalogue the build lacks). One line per world: its levels, the stars the save
// holds for them, the time spent in its levels and in it all; then a summary line. `--follow` also
// lists every scene entered, in order. Exit status 0 when the goal was reached, 1 when the run got
// stuck (a level that does not open or is not won, a star gate that blocks; said on standard
// error), 2 for bad input.

#include <iosfwd>

struct CommandLine;

int runPlaythroughCommand(const CommandLine& line, std::ostream& out, std::ostream& errors);
