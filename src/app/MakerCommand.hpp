#pragma once
// `ferrowick maker export OUT`: the map last saved in the level maker (the preference store of the
// data folder; `--data-dir` picks another) written as a level scene file OUT, ready to be finished
// by hand. Notes for the designer go to standard error. Exit 0 when written, 2 when the command
// line, the stored map or the file is wrong (one line saying why; nothing is written).

#include <iosfwd>

struct CommandLine;

int runMakerCommand(const CommandLine& line, std::ostream& out, std::ostream& errors);
