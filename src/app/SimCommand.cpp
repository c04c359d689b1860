/*
 * Turns the command line into a LevelRun, runs it and prints its report as a single line of JSON.
 * A failure writes one message to `errors` and nothing to `out`, so a reader of `out` gets a whole
 * report or none.
 */
#include "app/SimCommand.hpp"

#include "app/LevelRun.hpp"
#include "app/SimScript.hpp"

#include <ostream>

int runSimCommand(const CommandLine& line, std::ostream& out, std::ostream& errors) {
    LevelRunOptions options;
    try {
        // Loaded before the run is built, so a bad script ends with status 2 without starting a
        // scene.
        if (!line.script.empty()) options.script = SimScript::load(line.script);
    } catch (const std::exception& e) {
        errors << "ferrowick sim: " << e.what() << "\n";
        return 2;
    }
    options.scene = line.scene;
    options.seconds = line.seconds;
    options.seed = line.seed;
    options.screenWidth = line.screenWidth;
    options.screenHeight = line.screenHeight;
    options.systemLanguage = line.systemLanguage;
    options.assets = line.assets;
    options.settings = line.settings;
    options.dataDir = line.dataDir;
    options.trace = line.trace;
    options.gui = line.gui;
    options.follow = line.follow;
    options.fps = line.fps;
    options.uneven = line.uneven;
    // The options are moved from here, so they must be complete by now and not be read afterwards.
    LevelRun run(std::move(options));
    if (const int status = run.run(); status != 0) {
        errors << "ferrowick sim: " << run.error() << "\n";
        return status;
    }
    out << run.report().dump() << '\n';
    return 0;
}
