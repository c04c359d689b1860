/*
 * Takes the levels named on the command line one at a time through a staleness check, the solver,
 * a report as text or JSON, and, when asked, the files stored beside the level. Results go to one
 * stream, progress and errors to the other. One Solver and one Progress serve the whole run. A
 * level that fails is reported and the loop goes on, so the exit status is the worst outcome met.
 */
#include "app/SolveCommand.hpp"

#include "app/GameRuntime.hpp"
#include "app/Solver.hpp"
#include "app/SolverWorkers.hpp"
#include "engine/services/Crypto.hpp"

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

namespace {

// With the fixed flag set, precision counts digits after the point, so fixed(2.5, 3) gives
// "2.500".
std::string fixed(double value, int decimals) {
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(decimals);
    text << value;
    return text.str();
}

double nowSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The progress line: rewritten in place on a terminal, else a line every few seconds.
class Progress {
public:
    // The terminal test looks at descriptor 2, whatever stream is passed, so `errors` has to be
    // the one that writes there. Off a terminal, last_ starting at now keeps the first 5 seconds
    // silent.
    explicit Progress(std::ostream& errors)
        : errors_(errors), terminal_(isatty(2) == 1), last_(nowSeconds()) {}
    void show(const std::string& line) {
        const double t =
            std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        // The escape erases to the end of the line, so a shorter text leaves no tail of a longer
        // one. Off a terminal, early lines are dropped, not queued: after one printed at 10 s, one
        // at 14 s is lost and one at 15 s appears.
        if (terminal_) {
            errors_ << "\r\x1b[K" << line << std::flush;
            shown_ = true;
        } else if (t - last_ >= 5) {
            errors_ << line << '\n' << std::flush;
            last_ = t;
        }
    }
    // Must run before anything else is printed, or that text would land on the end of the progress
    // line. Calling it again before the next show() does nothing.
    void clear() {
        if (terminal_ && shown_) errors_ << "\r\x1b[K" << std::flush;
        shown_ = false;
    }

private:
    std::ostream& errors_;
    bool terminal_;
    bool shown_ = false;
    double last_;
};

std::string sha256Of(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    std::string hex = fw::Crypto::hexUpper(
        fw::Crypto::sha256({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}));
    // The cast matters because tolower is undefined for negative values other than EOF, and char
    // may be signed.
    for (char& c : hex) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return hex;
}

// Beside the level's source, or where it would be when the scene has none.
void writeSolution(const std::filesystem::path& assets, const SolverResult& result) {
    const std::filesystem::path folder = assets / "levels";
    const std::filesystem::path source = folder / (result.scene + ".level");
    const std::filesystem::path scene = assets / "scenes" / (result.scene + ".scene");
    // Hashed before anything is created or written, so an unreadable file throws with the folder
    // untouched.
    const std::string sha = sha256Of(std::filesystem::exists(source) ? source : scene);
    std::filesystem::create_directories(folder);
    const fw::Json par = fw::Json::object({
        {"par", fw::Json::number(result.par)},
        {"level_sha256", fw::Json::string(sha)},
        {"schedules", fw::Json::number(static_cast<double>(result.schedules))},
        {"max_taps", fw::Json::number(result.maxTaps)},
        {"coverage", Solver::coverageOf(result)},
        {"seconds", fw::Json::number(result.seconds)},
    });
    // The script goes first: if writing it throws, the par file stays as it was.
    for (auto [name, text] : {std::pair{result.scene + ".solution", result.script},
                              std::pair{result.scene + ".par", par.dump() + "\n"}}) {
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing here brings out a write error that the destructor would swallow; a failed open
        // is caught by the same test.
        if (!out.flush()) throw std::runtime_error("cannot write " + (folder / name).string());
    }
}

// A level written as a level file is played from the scene the build compiled from it: one older
// than its source would be solved as it was, and its par stored against the new source.
std::string staleScene(const std::filesystem::path& assets, const std::string& scene) {
    const std::filesystem::path source = assets / "levels" / (scene + ".level");
    std::error_code error;
    // An empty string means go ahead. The error_code overloads keep a failed lookup from throwing;
    // it counts as a file that does not exist.
    if (!std::filesystem::exists(source, error) ||
        std::filesystem::exists(assets / "scenes" / (scene + ".scene"), error))
        return "";
    const std::filesystem::path compiled =
        std::filesystem::path(FERROWICK_GENERATED_DIR) / "scenes" / (scene + ".scene");
    if (!std::filesystem::exists(compiled, error)) return "";  // the loader says what is missing
    // Equal times count as up to date; only a strictly newer source is refused.
    if (std::filesystem::last_write_time(compiled, error) >= std::filesystem::last_write_time(source, error))
        return "";
    return source.string() + " is newer than the scene the build compiled from it: build first";
}

void describe(std::ostream& out, const SolverResult& r) {
    const fw::Json coverage = Solver::coverageOf(r);
    // Both outcomes below end with this text. The placing runs are given apart because r.runs
    // holds the search's alone.
    const std::string searched =
        std::to_string(r.runs) + " runs, " + std::to_string(r.cut) + " candidates cut, " +
        std::to_string(r.duplicates) + " duplicate runs, " +
        (r.exhausted ? "every candidate within the bound tried" : "stopped at the run limit") +
        (r.placingRuns > 0 ? ", " + std::to_string(r.placingRuns) + " runs placing the taps" : "") + "; " +
        fixed(r.seconds, 1) + " s";
    if (r.par < 0) {
        out << r.scene << ": no solution within " << r.maxTaps << (r.maxTaps == 1 ? " tap" : " taps")
            << " (minClicks " << r.minClicks << "); " << searched << '\n';
        return;
    }
    out << r.scene << ": par " << r.par << " (minClicks " << r.minClicks << "), " << r.schedules
        << (r.schedules == 1 ? " winning schedule" : " winning schedules") << "; " << searched << '\n';
    std::istringstream lines(r.script);
    std::size_t tap = 0;
    // Script taps and r.windows are in the same order, so the index moves on only at a tap line: a
    // hold followed by two taps uses windows 0 and 1.
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        out << "    " << line;
        if (line.find(" tap ") != std::string::npos && tap < r.windows.size()) {
            const TapWindow& w = r.windows[tap++];
            out << (w.beforeStart ? "    # starts the level"
                                  : "    # wins from " + fixed(w.from, 3) + " to " + fixed(w.to, 3) + " s" +
                                        (w.fair ? "" : " (unfair: not 0.3 s either side, or too soon)"));
        }
        out << '\n';
    }
    if (!r.verified) out << "    (the schedule did not win when replayed for the full time)\n";
}

}  // namespace

int runSolveCommand(const CommandLine& line, std::ostream& out, std::ostream& errors) {
    const std::filesystem::path assets = line.assets.empty() ? GameRuntime::defaultAssets() : line.assets;
    Progress progress(errors);
    SolverOptions options;
    options.assets = assets;
    options.settings = line.settings;
    options.maxTaps = line.maxTaps;
    options.jobs = line.jobs > 0 ? line.jobs : SolverWorkers::defaultJobs();
    options.seconds = line.playSeconds;
    // The callback holds a reference to `progress`, which is declared before the solver and so
    // outlives it.
    options.progress = [&](const std::string& text) { progress.show("ferrowick solve: " + text); };
    Solver solver(options);
    int status = 0;
    for (const std::string& scene : line.levels) {
        SolverResult result;
        try {
            // A stale scene is never solved. Its message, the solver's own error and a caught
            // exception all end up in result.error, handled once below.
            result.error = staleScene(assets, scene);
            if (result.error.empty()) result = solver.solve(scene);
        } catch (const std::exception& e) {
            result.error = e.what();
        }
        progress.clear();
        if (!result.error.empty()) {
            errors << "ferrowick solve: " << scene << ": " << result.error << '\n';
            status = 2;
            continue;
        }
        if (line.json)
            out << Solver::toJson(result).dump() << '\n';
        else
            describe(out, result);
        // Flushed per level, so a reader on a pipe gets each result before the next search starts.
        out.flush();
        // Skips the write below, so only a schedule that won its replay is stored. The max keeps
        // an earlier 2: a bad level followed by an unsolved one still returns 2.
        if (result.par < 0 || !result.verified) {
            status = std::max(status, 1);
            continue;
        }
        if (line.write) {
            try {
                writeSolution(assets, result);
            } catch (const std::exception& e) {
                errors << "ferrowick solve: " << scene << ": " << e.what() << '\n';
                status = 2;
            }
        }
    }
    return status;
}
