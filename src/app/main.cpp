// The `ferrowick` command: the game in a window, or one of its tools (see CommandLine.hpp).

#include "app/CheckLevelsCommand.hpp"
#include "app/CommandLine.hpp"
#include "app/GalleryCommand.hpp"
#include "app/GameRuntime.hpp"
#include "app/MakerCommand.hpp"
#include "app/PlayCommand.hpp"
#include "app/PlaythroughCommand.hpp"
#include "app/SavefileCommand.hpp"
#include "app/SimCommand.hpp"
#include "app/SolveCommand.hpp"
#include "engine/platform/DataFolder.hpp"
#include "game/progress/ProgressSettings.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>

namespace {

// Prints the build list one name to a line, without starting a runtime or a window. The registry
// stays empty, as only the list is asked for and no scene is loaded.
int listScenes(const CommandLine& line) {
    try {
        fw::ComponentRegistry registry;
        fw::SceneFiles files(line.assets.empty() ? GameRuntime::defaultAssets() : line.assets, registry);
        for (const std::string& scene : files.buildList()) std::cout << scene << '\n';
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "ferrowick scenes: " << e.what() << '\n';
        return 2;
    }
}

int savefile(const CommandLine& line) {
    fw::Settings settings;
    try {
        const std::filesystem::path assets = line.assets.empty() ? GameRuntime::defaultAssets() : line.assets;
        // A settings file named on the command line is read instead of the one in the assets
        // folder; the two are not merged.
        settings = fw::Settings::load(line.settings.empty() ? assets / "settings.json" : line.settings);
        ProgressSettings::apply(settings);
    } catch (const std::exception& e) {
        std::cerr << "ferrowick savefile: " << e.what() << '\n';
        return 2;
    }
    // Only read from: whether the game could write there is beside the point.
    const auto dataFolder = [&] {
        // The log does not echo, so messages from the search do not mix with the command's own
        // output. The lambda runs only when `decode` has no FILE, and it refers to `settings` and
        // `line`, which outlive the call below.
        fw::Log quiet;
        quiet.setEcho(false);
        return fw::DataFolder::locate(settings.text("company"), settings.text("product"), line.dataDir,
                                      quiet);
    };
    return runSavefileCommand(line.rest, {dataFolder, settings, std::cin, std::cout, std::cerr});
}

}  // namespace

namespace {

// What every command printed on standard output reached it whole; a full disk, /dev/full or a
// closed pipe is one line on standard error and a failing status, never a cut report and status 0.
int checkedOutput(int status) {
    errno = 0;
    std::cout.flush();
    if (std::cout) return status;
    const int error = errno;
    std::cerr << "ferrowick: could not write the output"
              << (error ? std::string(": ") + std::strerror(error) : "") << '\n';
    return status == 0 ? 1 : status;
}

int run(const CommandLine& line);

}  // namespace

int main(int argc, char** argv) {
    // Past a file size limit (ulimit -f) a write fails with an error the commands report, instead of
    // the signal ending the program without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    CommandLine line;
    try {
        line = CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& e) {
        std::cerr << "ferrowick: " << e.what() << "\n" << CommandLine::usage();
        return 2;
    }
    return checkedOutput(run(line));
}

namespace {

int run(const CommandLine& line) {
    switch (line.command) {
        case CommandLine::Command::Help:
            std::cout << CommandLine::usage();
            return 0;
        case CommandLine::Command::Version:
            std::cout << "ferrowick " FERROWICK_VERSION "\n";
            return 0;
        case CommandLine::Command::Scenes:
            return listScenes(line);
        case CommandLine::Command::Sim:
            return runSimCommand(line, std::cout, std::cerr);
        case CommandLine::Command::Solve:
            return runSolveCommand(line, std::cout, std::cerr);
        case CommandLine::Command::Savefile:
            return savefile(line);
        case CommandLine::Command::Play:
            return runPlayCommand(line, std::cout, std::cerr);
        case CommandLine::Command::Maker:
            return runMakerCommand(line, std::cout, std::cerr);
        case CommandLine::Command::Gallery:
            return runGalleryCommand(line, std::cout, std::cerr);
        case CommandLine::Command::CheckLevels:
            return runCheckLevelsCommand(line, std::cout, std::cerr);
        case CommandLine::Command::Playthrough:
            return runPlaythroughCommand(line, std::cout, std::cerr);
    }
    return 2;
}

}  // namespace
