#include "app/Solver.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <set>
#include <sstream>

namespace {

double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

constexpr double kGap = 0.1;        // between two taps: a press, its release, the next press
constexpr double kFairShift = 0.3;  // a player's hand is this early or late
constexpr double kTooSoon = 1.5;    // after the start, a tap that could start the level must
constexpr double kScanSpan = 4.0;   // how far a window is looked for on each side of a tap
constexpr int kScanCoarse = 6;      // frames between the moments tried, at first
constexpr int kScanStep = 2;        // ... and then at the window's ends
// Lead times before a vehicle comes within reach of a piece, and delays after it leaves.
constexpr double kLeads[] = {0.1, 0.6, 1.2, 2.0};
constexpr double kAfterExit[] = {0.1, 0.5};
constexpr double kHold = 5.0;  // a light's or a barrier's hold

int frameOf(double time) {
    return static_cast<int>(std::ceil(time * Solver::kFps - 1e-6));
}
double timeOf(int frame) {
    return frame / Solver::kFps;
}

bool startedByTap(const std::vector<SolverTap>& schedule) {
    return !schedule.empty() && schedule.front().starts;
}

// The first moment of play a tap can have: after the press that started the level is released.
double firstInPlay(const std::vector<SolverTap>& schedule) {
    return Solver::kStartAt + (startedByTap(schedule) ? 0 : Solver::kHoldFor) + kGap;
}

// A script time that fires on the frame of `time`: rounded down to the millisecond, which keeps
// it after the frame before.
std::string scriptTime(double time) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", std::floor(time * 1000 + 1e-6) / 1000);
    return text;
}

std::string seconds(double value, int decimals = 2) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

bool won(const fw::Json& digest) {
    return digest.at("ok").asBool() && digest.at("end").asInt() == 2;
}

// Won with `clicks` taps counted (lighting dynamite is a tap the level does not count).
bool wins(const fw::Json& digest, int clicks) {
    return won(digest) && digest.at("taps").asInt() == clicks;
}

}  // namespace

struct Solver::Node {
    std::vector<SolverTap> schedule;
    fw::Json digest;
};

Solver::Solver(SolverOptions options)
    : options_(std::move(options)), workers_(options_.assets, options_.settings, options_.jobs) {}

std::string Solver::scriptOf(const std::vector<SolverTap>& schedule,
                             const std::vector<SolverResult::Target>& targets,
                             const std::vector<std::string>& comments) {
    std::ostringstream out;
    for (const std::string& c : comments) out << "# " << c << '\n';
    // Any press while the level waits starts it: a hold, or the first tap.
    if (!startedByTap(schedule)) out << scriptTime(kStartAt) << " hold " << seconds(kHoldFor, 1) << '\n';
    for (const SolverTap& tap : schedule)
        out << scriptTime(tap.time) << " tap " << targets.at(static_cast<std::size_t>(tap.target)).path
            << '\n';
    return out.str();
}

fw::Json Solver::runOne(const std::string& scene, const std::vector<SolverTap>& schedule, bool fullReport) {
    const std::vector<fw::Json> digests = workers_.run(
        {{scene, scriptOf(schedule, targets_), kStartAt + options_.seconds, fullReport}}, [&] { ++runs_; });
    return digests.front();
}

std::vector<fw::Json> Solver::runAll(const std::string& scene,
                                     const std::vector<std::vector<SolverTap>>& schedules) {
    std::vector<WorkerJob> jobs;
    for (const std::vector<SolverTap>& s : schedules)
        jobs.push_back({scene, scriptOf(s, targets_), kStartAt + options_.seconds, false});
    return workers_.run(jobs, [&] {
        ++runs_;
        tell(scene, "");
    });
}

void Solver::tell(const std::string& scene, const std::string& what) {
    if (!what.empty()) doing_ = what;
    const double t = now();
    if (!options_.progress || t - lastTold_ < 0.2) return;
    lastTold_ = t;
    options_.progress(scene + ": " + doing_ + ", " + std::to_string(runs_) + " runs, " +
                      seconds(t - began_, 1) + " s");
}

std::vector<SolverTap> Solver::candidates(const std::vector<SolverTap>& schedule, const fw::Json& digest,
                                          long& cut) const {
    const double last = schedule.empty() ? -1 : schedule.back().time;
    double cutoff = digest.at("cutoff").asNumber();
    if (cutoff < 0) cutoff = kStartAt + options_.seconds;
    const double earliest = std::max(timeOf(frameOf(firstInPlay(schedule))), last + kGap);
    const int targets = static_cast<int>(targets_.size());

    std::vector<std::pair<double, int>> raw;  // in play: a time before it means as soon as it can
    std::vector<SolverTap> out;
    if (schedule.empty())
        for (int t = 0; t < targets; ++t) out.push_back({kStartAt, t, true});  // the tap that starts it
    for (int t = 0; t < targets; ++t) raw.push_back({earliest, t});
    const fw::Json& events = digest.at("events");
    for (int t = 0; t < targets; ++t) {
        const fw::Json& e = events.asArray()[static_cast<std::size_t>(t)];
        for (const fw::Json& entry : e.at("entries").asArray())
            for (double lead : kLeads) raw.push_back({entry.asNumber() - lead, t});
        for (const fw::Json& exit : e.at("exits").asArray())
            for (double delay : kAfterExit) raw.push_back({exit.asNumber() + delay, t});
    }
    // A train standing in play: at a light, a station, a bank or rocks; what is near it may let it go.
    const fw::Json& where = digest.at("targets");
    for (const fw::Json& stop : digest.at("stops").asArray()) {
        const double from = stop.asArray()[0].asNumber(), to = stop.asArray()[1].asNumber();
        const double x = stop.asArray()[2].asNumber(), z = stop.asArray()[3].asNumber();
        for (int t = 0; t < targets; ++t) {
            const fw::Json& target = where.asArray()[static_cast<std::size_t>(t)];
            if (std::hypot(target.at("x").asNumber() - x, target.at("z").asNumber() - z) >
                SolverWorkers::kReach * 1.5)
                continue;
            raw.push_back({from + 0.2, t});
            for (double at = from + 1; at < to && at < from + 12; at += 1) raw.push_back({at, t});
            for (double at = from + 12; at < to && at < from + 30; at += 3) raw.push_back({at, t});
        }
    }
    // A light or barrier lets go after its hold: the moment to hold it again, or to act on what it kept.
    for (const SolverTap& tap : schedule) {
        const std::string& kind = targets_[static_cast<std::size_t>(tap.target)].kind;
        if (kind != "light" && kind != "barrier") continue;
        const double from = tap.time;
        for (int t = 0; t < targets; ++t) {
            raw.push_back({from + kHold + 0.1, t});
            raw.push_back({from + kHold + 0.5, t});
        }
    }

    std::set<std::pair<int, int>> seen;
    for (auto [time, target] : raw) {
        const int frame = std::max(frameOf(time), frameOf(earliest));
        if (timeOf(frame) >= cutoff) {
            ++cut;  // the run was decided by then
            continue;
        }
        if (!seen.insert({frame, target}).second) continue;
        out.push_back({timeOf(frame), target});
    }
    std::sort(out.begin(), out.end(), [](const SolverTap& a, const SolverTap& b) {
        return a.time != b.time ? a.time < b.time : a.target < b.target;
    });
    return out;
}

void Solver::placeTaps(const std::string& scene, std::vector<SolverTap>& schedule,
                       std::vector<TapWindow>& windows) {
    const std::size_t n = schedule.size();
    // One tap may start the level (its press does), when the schedule still wins so: no hurry
    // for that one. The earliest that can, as the later ones have more time in play.
    for (std::size_t i = 0; i < n && !startedByTap(schedule); ++i) {
        std::vector<SolverTap> starting = schedule;
        starting.erase(starting.begin() + static_cast<std::ptrdiff_t>(i));
        starting.insert(starting.begin(), {kStartAt, schedule[i].target, true});
        tell(scene, "placing taps");
        if (wins(runOne(scene, starting, false), clicks_)) schedule = starting;
    }
    windows.assign(n, {});
    // Each tap in play to the middle of the moments it wins in, holding the others; twice, as
    // moving one may widen or narrow another's.
    for (int pass = 0; pass < (n > 1 ? 2 : 1); ++pass) {
        for (std::size_t i = 0; i < n; ++i) {
            if (schedule[i].starts) {
                windows[i] = {true, kStartAt, kStartAt};
                continue;
            }
            int low = frameOf(firstInPlay(schedule));
            if (i > 0) low = std::max(low, frameOf(schedule[i - 1].time + kGap));
            int high = frameOf(kStartAt + options_.seconds) - 1;
            if (i + 1 < n) high = std::min(high, frameOf(schedule[i + 1].time - kGap));
            const int at = frameOf(schedule[i].time);
            const int span = static_cast<int>(kScanSpan * kFps);
            low = std::max(low, at - span);
            high = std::min(high, at + span);
            // Outwards from the tap while it wins: coarsely, then the last steps at each end finely.
            int from = at, to = at;
            const auto scan = [&](int step, int lowest, int highest) {
                bool leftOpen = from - step >= lowest, rightOpen = to + step <= highest;
                while (leftOpen || rightOpen) {
                    const int batch = std::max(2, workers_.jobs());
                    const int perSide = leftOpen && rightOpen ? batch / 2 : batch;
                    std::vector<int> frames;
                    for (int k = 1; leftOpen && k <= perSide && from - k * step >= lowest; ++k)
                        frames.push_back(from - k * step);
                    for (int k = 1; rightOpen && k <= perSide && to + k * step <= highest; ++k)
                        frames.push_back(to + k * step);
                    std::vector<std::vector<SolverTap>> tries;
                    for (int f : frames) {
                        tries.push_back(schedule);
                        tries.back()[i].time = timeOf(f);
                    }
                    tell(scene, "placing taps");
                    const std::vector<fw::Json> digests = runAll(scene, tries);
                    std::map<int, bool> won;
                    for (std::size_t k = 0; k < frames.size(); ++k)
                        won[frames[k]] = wins(digests[k], clicks_);
                    for (auto it = won.find(from - step); leftOpen && it != won.end();
                         it = won.find(from - step)) {
                        if (!it->second)
                            leftOpen = false;
                        else
                            from -= step;
                    }
                    for (auto it = won.find(to + step); rightOpen && it != won.end();
                         it = won.find(to + step)) {
                        if (!it->second)
                            rightOpen = false;
                        else
                            to += step;
                    }
                    if (from - step < lowest) leftOpen = false;
                    if (to + step > highest) rightOpen = false;
                }
            };
            scan(kScanCoarse, low, high);
            scan(kScanStep, std::max(low, from - kScanCoarse + kScanStep),
                 std::min(high, to + kScanCoarse - kScanStep));
            windows[i] = {false, timeOf(from), timeOf(to)};
            int middle = (from + to) / 2;
            // Not in the first moments of play when the window reaches past them with room to spare.
            const int soon = frameOf(kStartAt + kTooSoon + kGap);
            const int shift = static_cast<int>(std::lround(kFairShift * kFps));
            if (middle < soon && to - shift >= soon) middle = std::max(soon, from + shift);
            schedule[i].time = timeOf(middle);
        }
    }
}

void Solver::checkFairness(const std::string& scene, const std::vector<SolverTap>& schedule,
                           std::vector<TapWindow>& windows) {
    std::vector<std::vector<SolverTap>> tries;
    std::vector<std::size_t> of;
    for (std::size_t i = 0; i < schedule.size(); ++i) {
        windows[i].fair = schedule[i].starts || schedule[i].time - kStartAt >= kTooSoon;
        for (double shift : {-kFairShift, kFairShift}) {
            tries.push_back(schedule);
            tries.back()[i].time += shift;
            of.push_back(i);
        }
    }
    tell(scene, "trying each tap 0.3 s earlier and later");
    const std::vector<fw::Json> digests = runAll(scene, tries);
    for (std::size_t k = 0; k < digests.size(); ++k)
        if (!wins(digests[k], clicks_)) windows[of[k]].fair = false;
}

SolverResult Solver::solve(const std::string& scene) {
    SolverResult result;
    result.scene = scene;
    began_ = now();
    runs_ = 0;
    lastTold_ = -100;
    targets_.clear();

    tell(scene, "first run");
    const fw::Json root = runOne(scene, {}, false);
    if (!root.at("ok").asBool()) {
        result.error = root.at("error").asString();
        return result;
    }
    if (root.at("start").asNumber() < 0) {
        result.error = "the level did not start with a hold at " + scriptTime(kStartAt) +
                       " s (not a level, or one that waits for a hint box)";
        return result;
    }
    for (const fw::Json& t : root.at("targets").asArray())
        targets_.push_back({t.at("path").asString(), t.at("kind").asString()});
    result.targets = targets_;
    result.minClicks = root.at("min_clicks").asInt();

    std::set<std::string> seen;
    const auto keyOf = [&](const std::vector<SolverTap>& schedule, const fw::Json& digest) {
        std::string key;
        for (const SolverTap& tap : schedule) key += std::to_string(tap.target) + ",";
        return key + digest.at("hash").asString();
    };
    std::vector<Node> winners;
    std::vector<Node> frontier;
    seen.insert(keyOf({}, root));
    if (won(root))
        winners.push_back({{}, root});
    else
        frontier.push_back({{}, root});

    bool stopped = false;
    for (int depth = 1; winners.empty() && depth <= options_.maxTaps && !frontier.empty() && !stopped;
         ++depth) {
        std::vector<std::vector<SolverTap>> children;
        std::vector<std::size_t> parents;
        for (std::size_t p = 0; p < frontier.size(); ++p)
            for (const SolverTap& tap : candidates(frontier[p].schedule, frontier[p].digest, result.cut)) {
                children.push_back(frontier[p].schedule);
                children.back().push_back(tap);
                parents.push_back(p);
            }
        if (runs_ + static_cast<long>(children.size()) > options_.maxRuns) {
            children.resize(static_cast<std::size_t>(std::max(0L, options_.maxRuns - runs_)));
            stopped = true;
        }
        tell(scene, std::to_string(depth) + (depth == 1 ? " tap" : " taps") + ", " +
                        std::to_string(children.size()) + " schedules");
        const std::vector<fw::Json> digests = runAll(scene, children);
        std::vector<Node> next;
        for (std::size_t i = 0; i < children.size(); ++i) {
            const fw::Json& d = digests[i];
            // A tap the player could not make, or one the level did not count that changed nothing
            // (it refused it, or dynamite with no rocks in the way): the shorter schedule was tried
            // already. A counted tap that changes nothing yet (a switch no train has reached by the
            // end of this run) may matter to a later tap, and stays.
            const fw::Json& parent = frontier[parents[i]].digest;
            if (!d.at("ok").asBool() || (d.at("taps").asInt() == parent.at("taps").asInt() &&
                                         d.at("hash").asString() == parent.at("hash").asString())) {
                ++result.cut;
                continue;
            }
            if (!seen.insert(keyOf(children[i], d)).second) {
                ++result.duplicates;
                continue;
            }
            (won(d) ? winners : next).push_back({children[i], d});
        }
        frontier = std::move(next);
    }
    result.exhausted = !stopped;
    result.runs = runs_;  // the search's; placing the taps below depends on the number of workers
    result.maxTaps = options_.maxTaps;

    if (!winners.empty()) {
        // The par counts the taps the level counts; of the shortest winning schedules, those with
        // the fewest.
        int par = std::numeric_limits<int>::max();
        for (const Node& w : winners) par = std::min(par, w.digest.at("taps").asInt());
        std::erase_if(winners, [&](const Node& w) { return w.digest.at("taps").asInt() != par; });
        result.par = par;
        result.schedules = static_cast<long>(winners.size());
        clicks_ = par;
        // Of the first few winners, the one whose narrowest window is widest.
        double best = -1;
        const std::size_t tries = std::min<std::size_t>(winners.size(), 2);
        for (std::size_t w = 0; w < tries; ++w) {
            std::vector<SolverTap> schedule = winners[w].schedule;
            std::vector<TapWindow> windows;
            placeTaps(scene, schedule, windows);
            double narrowest = std::numeric_limits<double>::infinity();
            for (const TapWindow& window : windows)
                if (!window.beforeStart) narrowest = std::min(narrowest, window.to - window.from);
            if (narrowest > best) {
                best = narrowest;
                result.schedule = schedule;
                result.windows = windows;
            }
        }
        checkFairness(scene, result.schedule, result.windows);
        const std::size_t made = result.schedule.size();
        std::vector<std::string> comments = {
            "Written by ferrowick solve: par " + std::to_string(result.par) + " (the fewest taps that win" +
            (made != static_cast<std::size_t>(result.par)
                 ? ", of " + std::to_string(made) + " made: the level does not count lighting dynamite"
                 : "") +
            "), " + std::to_string(result.schedules) +
            (result.schedules == 1 ? " winning schedule found." : " winning schedules found.")};
        for (std::size_t i = 0; i < result.schedule.size(); ++i) {
            const TapWindow& w = result.windows[i];
            const std::string& path = targets_[static_cast<std::size_t>(result.schedule[i].target)].path;
            comments.push_back("tap " + std::to_string(i + 1) + " (" + path + "): " +
                               (w.beforeStart
                                    ? std::string("its press starts the level")
                                    : "wins from " + scriptTime(w.from) + " to " + scriptTime(w.to) + " s (" +
                                          seconds(w.from - kStartAt) + " to " + seconds(w.to - kStartAt) +
                                          " s after the start)") +
                               (w.fair ? "" : "; unfair: it loses 0.3 s early or late, or comes too soon"));
        }
        result.script = scriptOf(result.schedule, targets_, comments);
        tell(scene, "replaying the schedule");
        const fw::Json replay = runOne(scene, result.schedule, true);
        result.replaySeconds = kStartAt + options_.seconds;
        result.verified = wins(replay, clicks_);
        if (replay.at("ok").asBool()) result.report = replay.at("report");
    }
    result.placingRuns = runs_ - result.runs;
    result.seconds = now() - began_;
    return result;
}

fw::Json Solver::coverageOf(const SolverResult& result) {
    return fw::Json::object({
        {"runs", fw::Json::number(static_cast<double>(result.runs))},
        {"cut", fw::Json::number(static_cast<double>(result.cut))},
        {"duplicates", fw::Json::number(static_cast<double>(result.duplicates))},
        {"exhausted", fw::Json::boolean(result.exhausted)},
    });
}

fw::Json Solver::toJson(const SolverResult& result) {
    fw::Json taps = fw::Json::array();
    for (std::size_t i = 0; i < result.schedule.size(); ++i) {
        const SolverTap& tap = result.schedule[i];
        const TapWindow& w = result.windows[i];
        fw::Json t = fw::Json::object({
            {"time", fw::Json::number(tap.time)},
            {"object", fw::Json::string(result.targets[static_cast<std::size_t>(tap.target)].path)},
            {"before_start", fw::Json::boolean(w.beforeStart)},
            {"fair", fw::Json::boolean(w.fair)},
        });
        if (!w.beforeStart) {
            t.set("from", fw::Json::number(w.from));
            t.set("to", fw::Json::number(w.to));
        }
        taps.push(std::move(t));
    }
    fw::Json targets = fw::Json::array();
    for (const SolverResult::Target& t : result.targets)
        targets.push(
            fw::Json::object({{"object", fw::Json::string(t.path)}, {"kind", fw::Json::string(t.kind)}}));
    fw::Json out = fw::Json::object({
        {"scene", fw::Json::string(result.scene)},
        {"targets", std::move(targets)},
        {"min_clicks", fw::Json::number(result.minClicks)},
        {"par", result.par < 0 ? fw::Json() : fw::Json::number(result.par)},
        {"schedules", fw::Json::number(static_cast<double>(result.schedules))},
        {"max_taps", fw::Json::number(result.maxTaps)},
        {"taps", std::move(taps)},
        {"script", fw::Json::string(result.script)},
        {"verified", fw::Json::boolean(result.verified)},
        {"coverage", coverageOf(result)},
        {"seconds", fw::Json::number(result.seconds)},
    });
    if (!result.report.isNull()) {
        out.set("replay_seconds", fw::Json::number(result.replaySeconds));
        out.set("report", result.report);
    }
    return out;
}
