#pragma once
// `ferrowick savefile`: reads and writes save files, for players and support.
//
//   savefile decode [FILE]      prints the dump text of FILE (default: the save file in the data
//                               folder) exactly as stored
//   savefile encode [--out FILE]  reads a dump on standard input and writes the save file text to
//                               FILE (replaced atomically), or to standard output

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace fw {
class Settings;
}

struct SavefileContext {
    // The application data folder (`--data-dir` applied), asked for only by `decode` without a
    // FILE: the other forms never touch it. Throws std::runtime_error when there is none.
    std::function<std::filesystem::path()> dataFolder;
    const fw::Settings& settings;  // company, product and cipher settings
    std::istream& in;
    std::ostream& out;
    std::ostream& errors;
};

// `args` are the words after "savefile". Returns 0 on success, 1 when a file cannot be read,
// decoded or written, 2 for bad usage or settings; every error is one line on `errors`.
int runSavefileCommand(const std::vector<std::string>& args, const SavefileContext& context);
