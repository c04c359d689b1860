// Any words as the command line (the input split at NUL bytes): either a UsageError or a command
// whose values are within what the commands take.

#include <cstdint>
#include <string>
#include <vector>
#include "FuzzCheck.hpp"

#include "app/CommandLine.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back() += static_cast<char>(data[i]);
    }
    if (size == 0) args.clear();
    try {
        const CommandLine line = CommandLine::parse(args);
        if (line.command == CommandLine::Command::Sim) fuzzCheck(!line.scene.empty());
        if (line.command == CommandLine::Command::Gallery) fuzzCheck(!line.out.empty());
        fuzzCheck(line.seconds >= 0 && line.seconds <= 86400);
        fuzzCheck(line.screenWidth >= 1 && line.screenWidth <= 16384 && line.screenHeight >= 1 &&
                  line.screenHeight <= 16384);
        fuzzCheck(!line.frames || *line.frames >= 1);
        fuzzCheck(line.screenshot.empty() || line.frames);
    } catch (const UsageError&) {
    }
    return 0;
}
