#pragma once
// `ferrowick savefile`: reads and writes save files, for players and support.
//
//   savefile decode [FILE]      prints the dump text of FILE (default: the save file in the data
//                               folder) exactly as stored
//   savefile encode [--out FILE]  reads a dump on standard input and writes the save file text to
//                               FILE (replaced atomically), or to standard output

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace fw {
class Settings;
}

struct SavefileContext {
    std::filesystem::path dataFolder;  // the application data folder (`--data-dir` applied)
    const fw::Settings& settings;      // company, product and cipher settings
    std::istream& in;
    std::ostream& out;
    std::ostream& errors;
};

// `args` are the words after "savefile". Returns 0 on success, 1 when a file cannot be read,
// decoded or written, 2 for bad usage or settings; every error is one line on `errors`.
int runSavefileCommand(const std::vector<std::string>& args, const SavefileContext& context);
