/*
 * Turns a level's stored solution into a set of headless runs, then turns the findings of those
 * runs into a list of broken rules. Construction reads the solution and plans the runs, the caller
 * carries them out, and judge takes one result per run in the same order. The link between the two
 * halves is position: entry i of runs_, planned_ and the results describe the same run. Failures
 * found while planning and while judging gather in one list, so a missing solution is reported
 * beside what the runs show.
 */
#include "app/LevelCheck.hpp"

#include "engine/services/Crypto.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// Reads in binary so that the bytes hashed in judge are those on disk, with no line-ending
// conversion. An empty file counts as read and gives an empty text; false means it could not be
// opened, and then text is left as it was.
bool slurp(const std::filesystem::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// Two decimals are enough for the constants quoted in messages: kShift, 0.3, prints as "0.30 s".
std::string seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", s);
    return text;
}

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char above 127 may be.
std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// An end of 2 reads as won, 1 as lost, and other values as not finished. A non-empty cause follows
// in brackets, whichever of the three it is.
std::string outcome(const fw::Json& r) {
    const int end = r.at("end").asInt();
    std::string text = end == 2 ? "won" : end == 1 ? "lost" : "not finished";
    const std::string& cause = r.at("error_cause").asString();
    if (!cause.empty()) text += " (" + cause + ")";
    return text;
}

// Indexed by rule number, with an empty entry at 0 so that rule 1 is at index 1. A new rule needs
// its name here before fail is called with its number.
const char* kRuleNames[] = {"",        "loads clean",    "the stored solution wins",
                            "par",     "waiting loses",  "fair timing",
                            "legible", "distinct layout"};

}  // namespace

LevelCheck::LevelCheck(std::string scene, const std::filesystem::path& assets,
                       const std::filesystem::path& settings, const std::filesystem::path& sceneFile)
    : scene_(std::move(scene)), levelsDir_(assets / "levels"), sceneFile_(sceneFile) {
    // Planning uses scene_ and levelsDir_, so it runs in the body, once the members are set.
    plan(assets, settings);
}

// The rule must be an index of kRuleNames, which is not checked here. judge sorts on the character
// at position 5, just after "rule ", so this prefix and the single digit belong together with that
// sort.
void LevelCheck::fail(int rule, const std::string& what) {
    failures_.push_back("rule " + std::to_string(rule) + " (" + kRuleNames[rule] + "): " + what);
}

// Writes one line per action, in the order given: the time, then the verb and its arguments. A
// press at 2.5 s on 958, 718 becomes "2.500000 down 958.000 718.000". Sorting is left to the
// caller, as plan does after moving a tap.
std::string LevelCheck::scriptText(const std::vector<SimAction>& actions) {
    std::string text;
    char time[32];
    for (const SimAction& a : actions) {
        // Negative times are written as 0, so an action never gets a time before the run begins.
        std::snprintf(time, sizeof time, "%.6f ", std::max(0.0, a.time));
        const auto point = [&](const char* verb) {
            char xy[64];
            std::snprintf(xy, sizeof xy, "%s %.3f %.3f", verb, static_cast<double>(a.x),
                          static_cast<double>(a.y));
            return std::string(xy);
        };
        std::string line;
        switch (a.kind) {
            case SimAction::Hold: {
                char d[32];
                std::snprintf(d, sizeof d, "hold %.6f", a.duration);
                line = d;
                break;
            }
            case SimAction::Tap:
                line = "tap " + a.text;
                break;
            case SimAction::Key:
                line = "key " + a.text;
                break;
            case SimAction::Down:
                line = point("down");
                break;
            case SimAction::Up:
                line = point("up");
                break;
            case SimAction::Move:
                line = point("move");
                break;
            case SimAction::SecondaryDown:
                line = point("rdown");
                break;
            case SimAction::SecondaryUp:
                line = point("rup");
                break;
            case SimAction::Wheel:
                // The wheel amount travels in x and is cut to a whole number, so a fraction is
                // dropped towards zero.
                line = "wheel " + std::to_string(static_cast<int>(a.x));
                break;
        }
        text += time + line + "\n";
    }
    return text;
}

// Every run goes through here, which keeps runs_ and planned_ the same length and in step. The
// height is fixed at 720, so the width alone picks the screen shape: 1280 gives 16:9 and 960 gives
// 4:3.
void LevelCheck::addRun(Planned what, const std::vector<SimAction>& actions, const std::string& name,
                        const std::filesystem::path& assets, const std::filesystem::path& settings,
                        int width) {
    CheckRunSpec spec;
    spec.scene = scene_;
    spec.script = scriptText(actions);
    spec.scriptName = name;
    spec.screenWidth = width;
    spec.screenHeight = 720;
    spec.assets = assets;
    spec.settings = settings;
    spec.playSeconds = kPlaySeconds;
    runs_.push_back(std::move(spec));
    planned_.push_back(std::move(what));
}

// Plans the two basic runs in every case, then up to three variants for each tap after the start.
// Early returns leave solutionTaps_ at 0, and the runs already added stay valid for judging.
void LevelCheck::plan(const std::filesystem::path& assets, const std::filesystem::path& settings) {
    const std::filesystem::path file = levelsDir_ / (scene_ + ".solution");
    std::vector<SimAction> solution;
    std::string text;
    if (!slurp(file, text)) {
        fail(2, "no stored solution " + file.string() + ": run ferrowick solve --write " + scene_);
    } else {
        try {
            solution = SimScript::parse(text, file.string()).actions();
            // Set after parsing has succeeded, so a solution that throws leaves this false and the
            // action list empty, just like a missing file.
            hasSolution_ = true;
        } catch (const std::exception& e) {
            fail(2, std::string("the stored solution does not read: ") + e.what());
        }
    }
    // Any press while the level waits starts it: the solution's first press (a hold, or a tap on a
    // piece) is the start.
    std::size_t first = solution.size();
    // The size of the list stands for "no press found". The loop condition ends the search as soon
    // as first holds a real index, so the earliest matching entry in the list wins.
    for (std::size_t i = 0; i < solution.size() && first == solution.size(); ++i)
        if (solution[i].kind == SimAction::Hold || solution[i].kind == SimAction::Tap ||
            solution[i].kind == SimAction::Down)
            first = i;
    const bool starts = first < solution.size();
    const double start = starts ? solution[first].time : 0;

    // The first run, at 16:9, plays the solution (or, without one, sets the level up all the same:
    // the load, the layout and the screen are still checked); the second, at 4:3, holds the screen
    // when the solution starts the level, and does nothing else. It holds in the bottom right-hand
    // corner, where no piece may be (rule 6): a press and release over a piece is a tap on it.
    const std::string name = file.filename().string();
    std::vector<SimAction> waiting;
    if (starts) {
        constexpr float x = 958, y = 718;  // of 960x720
        waiting.push_back({SimAction::Down, start, 0, {}, x, y, solution[first].line});
        // The press is let go after 0.3 s; with a start at 1.0 s the corner is held from 1.0 to
        // 1.3 s.
        waiting.push_back({SimAction::Up, start + 0.3, 0, {}, x, y, solution[first].line});
    }
    // The solution run has to come first, since judge takes the load log, the layout and minClicks
    // from result 0.
    addRun({Planned::Solution, 0, 0, {}}, solution, name, assets, settings, 1280);
    addRun({Planned::Waiting, 0, 0, {}}, waiting, name + " (holding the screen only)", assets, settings, 960);
    if (!hasSolution_) return;
    if (!starts) {
        fail(2, "the stored solution never presses the screen, so the level never starts");
        return;
    }
    // The sort is stable so that actions sharing a time keep their order in the list. The variants
    // below depend on this when a moved tap lands on the same moment as another action.
    const auto byTime = [](std::vector<SimAction>& actions) {
        std::stable_sort(actions.begin(), actions.end(),
                         [](const SimAction& x, const SimAction& y) { return x.time < y.time; });
    };
    std::size_t tap = 0;
    for (std::size_t i = 0; i < solution.size(); ++i) {
        if (solution[i].kind != SimAction::Tap) continue;
        const SimAction& a = solution[i];
        // The counter goes up before the starting tap is skipped, so tap numbers in messages count
        // the starting tap too.
        const Planned base{Planned::Earlier, tap++, a.time, a.text};
        // The tap that starts the level has no moment of its own to miss: the play begins with it.
        if (i == first) continue;
        for (const double shift : {-kShift, kShift}) {
            // Each variant changes one tap in a fresh copy, so a failure points to that tap. A tap
            // at 2.0 s is tried at 1.7 and 2.3 s; one at 0.2 s would move to -0.1 s and is held at
            // kFirstTap, 0.1 s.
            std::vector<SimAction> moved = solution;
            moved[i].time = std::max(kFirstTap, a.time + shift);
            // Moving can carry a tap past its neighbours, even to before the starting press, so
            // the script is put back in time order.
            byTime(moved);
            Planned what = base;
            what.kind = shift < 0 ? Planned::Earlier : Planned::Later;
            addRun(what, moved,
                   name + " (tap " + std::to_string(base.tap + 1) + (shift < 0 ? " earlier)" : " later)"),
                   assets, settings, 1280);
        }
        // The window includes its start and excludes its end: with a start at 1.0 s, a tap at 2.4
        // s gets this extra run and one at 2.5 s does not.
        if (a.time >= start && a.time < start + kFirstSeconds) {
            // The same tap made to start the level instead: it takes the place of the hold that did
            // (or goes just before the tap that did), and the rest of the play keeps its time.
            const double at = std::max(start, kFirstTap);
            // With a hold at 1.0 s, tap A at 1.4 s and tap B at 3.0 s, the list becomes A at 1.0 s
            // and B at 3.0 s. The hold is dropped and A's old entry skipped, so A is played once.
            std::vector<SimAction> moved;
            for (std::size_t k = 0; k < solution.size(); ++k) {
                SimAction b = solution[k];
                if (k == first) {
                    SimAction starting = a;
                    starting.time = at;
                    moved.push_back(starting);
                    if (b.kind == SimAction::Hold) continue;
                }
                if (k == i) continue;
                // Keeps the gaps after the start when the start itself was pushed to kFirstTap: a
                // start at 0.04 s moves to 0.1 s, and what follows moves by 0.06 s as well.
                if (b.time >= start) b.time += at - start;
                moved.push_back(b);
            }
            byTime(moved);
            Planned what = base;
            what.kind = Planned::BeforeStart;
            addRun(what, moved, name + " (tap " + std::to_string(base.tap + 1) + " starting the level)",
                   assets, settings, 1280);
        }
    }
    // Rule 4 reads this to tell a solution without taps from one whose taps the level does not
    // count.
    solutionTaps_ = tap;
}

// The stored index is 0-based and shown from 1; the time is the one in the solution, not the moved
// one.
std::string LevelCheck::tapName(const Planned& what) {
    return "tap " + std::to_string(what.tap + 1) + " (" + what.path + " at " + seconds(what.time) + ")";
}

// Meant for the three timing kinds. Any kind other than BeforeStart and Earlier would be worded as
// later.
std::string LevelCheck::variantName(const Planned& what) {
    if (what.kind == Planned::BeforeStart)
        return "falls in the first " + seconds(kFirstSeconds) +
               " after the start, and made to start the level";
    return "played " + seconds(kShift) + (what.kind == Planned::Earlier ? " earlier" : " later");
}

// Winning here means an end of 2 together with three stars, so a win with two stars breaks rules 2
// and 5. The waiting case is stricter on the level: there an end of 2 counts with any number of
// stars.
void LevelCheck::judgeOutcome(const Planned& what, const fw::Json& r, int minClicks) {
    const std::string tap = tapName(what);
    const bool wins = r.at("end").asInt() == 2 && r.at("stars").asInt() == 3;
    switch (what.kind) {
        case Planned::Solution: {
            // Without a solution this run played an empty script, and plan has already recorded
            // the rule 2 failure.
            if (!hasSolution_) return;
            const int taps = r.at("num_clicks").asInt();
            if (!wins)
                fail(2, "the stored solution " + outcome(r) + " with " +
                            std::to_string(r.at("stars").asInt()) + " stars");
            else if (taps != minClicks)
                fail(2, "the stored solution wins with " + std::to_string(taps) + " taps, minClicks is " +
                            std::to_string(minClicks));
            // Checked apart from the tap count, so one winning run can report both a wrong count
            // and too long a play.
            if (wins && r.at("play_time").asNumber() > kPlaySeconds)
                fail(2, "the stored solution takes " + seconds(r.at("play_time").asNumber()) +
                            " of play, over " + seconds(kPlaySeconds));
            if (!r.at("derailed").asString().empty())
                fail(2, "with the stored solution " + r.at("derailed").asString() + " derails");
            break;
        }
        case Planned::Waiting:
            // A par of 0 with a solution that taps nothing is the mark of a level whose lesson is
            // waiting; a level whose taps are not counted (dynamite) still must not be won by waiting.
            if ((minClicks > 0 || solutionTaps_ > 0) && r.at("end").asInt() == 2)
                fail(4, "holding the screen and doing nothing wins (in " +
                            seconds(r.at("play_time").asNumber()) + "), with minClicks " +
                            std::to_string(minClicks));
            break;
        case Planned::Earlier:
        case Planned::Later:
            if (!wins) fail(5, tap + " " + variantName(what) + ": " + outcome(r));
            break;
        case Planned::BeforeStart:
            if (!wins) fail(5, tap + " " + variantName(what) + ": " + outcome(r));
            break;
    }
}

// Expects one result for each planned run, in order. An empty list makes the first lookup throw;
// the later indexing into planned_ is unchecked.
void LevelCheck::judge(const std::vector<fw::Json>& results) {
    // Rule 1, the layout and minClicks come from the first run: the level as it loads.
    const fw::Json& first = results.at(0);
    // An error without min_clicks means there is no level data to compare with, so judging ends
    // here and the layout stays empty. An error that comes with min_clicks goes on to the loop,
    // where it is charged to the rule its run serves.
    if (const fw::Json* error = first.find("error"); error && !first.find("min_clicks")) {
        fail(1, error->asString());
        return;
    }
    if (const fw::Json* log = first.find("load_log"); log && !log->asArray().empty())
        fail(1, std::to_string(log->asArray().size()) + " warning(s) or error(s) in the log, the first \"" +
                    log->asArray().front().asString() + "\"");
    const int minClicks = first.at("min_clicks").asInt();
    layout_ = first.at("layout").asString();

    // Rule 3: the par stored with the level, for the level as it is.
    const std::filesystem::path parFile = levelsDir_ / (scene_ + ".par");
    std::string text;
    if (!slurp(parFile, text)) {
        fail(3, "no stored par " + parFile.string() + ": run ferrowick solve --write " + scene_);
    } else {
        try {
            const fw::Json par = fw::Json::parse(text, parFile.string());
            const int stored = par.at("par").asInt();
            if (stored != minClicks)
                fail(3, "the solver's par is " + std::to_string(stored) + ", minClicks is " +
                            std::to_string(minClicks));
            const std::filesystem::path levelFile = levelsDir_ / (scene_ + ".level");
            // The level file is optional. When it is absent the hash is taken from the scene's own
            // file, and the messages name whichever was used.
            const std::filesystem::path hashed = std::filesystem::exists(levelFile) ? levelFile : sceneFile_;
            std::string bytes;
            if (!slurp(hashed, bytes)) {
                fail(3, "cannot read " + hashed.string() + " to compare it with its par");
            } else {
                // Both hashes are put in lower case before comparing, so the case of the stored
                // hex digits does not matter.
                const std::string now =
                    lower(fw::Crypto::hexUpper(fw::Crypto::sha256(fw::Crypto::bytesOf(bytes))));
                if (lower(par.at("level_sha256").asString()) != now)
                    fail(3, hashed.filename().string() +
                                " changed since its par was stored: re-run ferrowick solve --write " +
                                scene_);
            }
        } catch (const std::exception& e) {
            fail(3, std::string("the stored par does not read: ") + e.what());
        }
    }

    // The error test comes before the reads of end and stars, so those fields are looked up just
    // for a run that completed.
    const bool solutionWins = hasSolution_ && !first.find("error") && first.at("end").asInt() == 2 &&
                              first.at("stars").asInt() == 3;
    for (std::size_t i = 0; i < results.size(); ++i) {
        const fw::Json& r = results[i];
        // Moving a tap of a solution that does not win shows nothing.
        const bool timing = planned_[i].kind != Planned::Solution && planned_[i].kind != Planned::Waiting;
        if (timing && !solutionWins) continue;
        if (const fw::Json* error = r.find("error")) {
            // The error names the script and its line; a moved tap is named as in its rule.
            if (timing)
                fail(5, tapName(planned_[i]) + " " + variantName(planned_[i]) + ": " + error->asString());
            else if (planned_[i].kind == Planned::Waiting)
                fail(4, error->asString());
            else if (hasSolution_)
                fail(2, error->asString());
            // A run with an error is not judged for its outcome or legibility.
            continue;
        }
        judgeOutcome(planned_[i], r, minClicks);
        // Rule 6 from the first two runs, one at each screen shape.
        if (planned_[i].kind == Planned::Solution || planned_[i].kind == Planned::Waiting) {
            // Names at most three problems: five of them give the first three and "(and 2 more)".
            const auto& problems = r.at("legibility").asArray();
            if (!problems.empty()) {
                std::string what;
                for (std::size_t k = 0; k < std::min<std::size_t>(problems.size(), 3); ++k)
                    what += (k ? ", " : "") + problems[k].asString();
                if (problems.size() > 3) what += " (and " + std::to_string(problems.size() - 3) + " more)";
                fail(6, what);
            }
            if (!r.at("hud_seen").asBool() && r.at("started").asBool())
                fail(6, "at " + std::to_string(runs_[i].screenWidth) +
                            "x720 the level ended before its HUD could be read");
        }
    }
    // In the order of the rules ("rule N (...)": N is one digit).
    std::stable_sort(failures_.begin(), failures_.end(),
                     [](const std::string& a, const std::string& b) { return a[5] < b[5]; });
}
