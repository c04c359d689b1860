#pragma once
// `ferrowick sim`: runs a scene headless on the virtual clock and prints one JSON report.

#include "app/CommandLine.hpp"

#include <iosfwd>

// Returns the process exit code: 0 on a finished run, 2 for bad input (an unknown scene, a bad
// script line, settings that cannot be read), with a one-line message on `errors`.
int runSimCommand(const CommandLine& line, std::ostream& out, std::ostream& errors);
