/*
 * Plays the whole game through a Playthrough and prints what it gave. The run comes first, since
 * the scenes, worlds and goal printed afterwards are its results. Progress goes to `out` whatever
 * the outcome, so a stuck run still shows how far it got before its reason goes to `errors`.
 */
#include "app/PlaythroughCommand.hpp"

#include "app/CommandLine.hpp"
#include "app/Playthrough.hpp"

#include <chrono>
#include <cmath>
#include <ostream>

namespace {

std::string count(int n, const std::string& one) {
    return std::to_string(n) + " " + one + (n == 1 ? "" : "s");
}

// Rounds to whole seconds before splitting, so the seconds part never shows 60: 119.6 becomes 120
// and prints "2 min 0 s".
std::string minutes(double seconds) {
    const long s = std::lround(seconds);
    return std::to_string(s / 60) + " min " + std::to_string(s % 60) + " s";
}

}  // namespace

int runPlaythroughCommand(const CommandLine& line, std::ostream& out, std::ostream& errors) {
    PlaythroughOptions options;
    options.assets = line.assets;
    options.solutions = line.solutions;
    options.dataDir = line.dataDir;
    options.until = line.until;
    options.untilMissing = line.untilMissing;
    Playthrough playthrough(options);
    // A steady clock, so a change of the system time during the run cannot distort the wall time.
    const auto began = std::chrono::steady_clock::now();
    const int status = playthrough.run();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

    if (line.follow)
        for (const std::string& scene : playthrough.scenes()) out << "scene " << scene << '\n';
    int levels = 0, stars = 0;
    for (const PlaythroughWorld& w : playthrough.worlds()) {
        levels += w.levels;
        stars += w.stars;
        out << "world " << w.world << ": " << count(w.levels, "level") << ", " << count(w.stars, "star")
            << ", " << minutes(w.playSeconds) << " of play";
        if (w.totalSeconds > 0) out << ", " << minutes(w.totalSeconds) << " with its menus and stories";
        out << '\n';
    }
    if (status != 0) {
        errors << "ferrowick playthrough: " << playthrough.error() << '\n';
        return status;
    }
    std::string goal = "reached the credits";
    // A missing level is tested before `until`: with both options given, a run that stopped at the
    // gap must not claim the `until` level as won.
    if (!playthrough.missing().empty())
        goal = "stopped before " + playthrough.missing() + ", the first level this build lacks,";
    else if (line.until)
        goal =
            "won world " + std::to_string(line.until->first) + " level " + std::to_string(line.until->second);
    out << goal << " after " << count(levels, "level") << " and " << count(stars, "star") << ": "
        << minutes(playthrough.simulatedSeconds()) << " of game time in " << std::lround(wall) << " s\n";
    return 0;
}
