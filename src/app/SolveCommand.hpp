#pragma once
// `ferrowick solve LEVEL...`: the fewest taps that win each level, one schedule that does it (a
// sim script), how many winning schedules there are and how much was searched; with --write, the
// schedule and the par stored beside the level's source.

#include "app/CommandLine.hpp"

#include <iosfwd>

// Returns 0 when every level was solved, 1 when one has no solution within the bound (or its
// stored schedule did not replay to a win), 2 for bad input.
int runSolveCommand(const CommandLine& line, std::ostream& out, std::ostream& errors);
