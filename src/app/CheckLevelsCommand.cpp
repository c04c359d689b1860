#include "app/CheckLevelsCommand.hpp"

#include "app/CheckRun.hpp"
#include "app/CommandLine.hpp"
#include "app/GameRuntime.hpp"
#include "app/LevelCheck.hpp"
#include "app/SolverWorkers.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/SceneFiles.hpp"
#include "game/progress/LevelSelection.hpp"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <ostream>
#include <thread>

namespace {

struct Worker {
    pid_t pid = -1;
    int fd = -1;
    int errors = -1;  // what the run wrote to its standard error, read back when it fails
    std::size_t level = 0, run = 0;
    std::string output;
};

// Starts one run in a child process, which writes its findings to a pipe and leaves.
Worker start(const CheckRunSpec& spec, std::size_t level, std::size_t run) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("cannot make a pipe for a worker");
    // The game's log echo of every run would bury the report: a run's standard error goes to a file
    // of its own, unlinked at once, which is read only when the run fails.
    std::string pattern = (std::filesystem::temp_directory_path() / "ferrowick-check-err-XXXXXX").string();
    const int errors = mkstemp(pattern.data());
    if (errors >= 0) unlink(pattern.c_str());
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("cannot start a worker process");
    if (pid == 0) {
        close(fds[0]);
        if (errors >= 0) dup2(errors, STDERR_FILENO);
        // The run's scratch data folder in memory: the game flushes its progress to disk as a player's
        // must be, and waiting for that would be most of a run's time.
        if (access("/dev/shm", W_OK) == 0) setenv("TMPDIR", "/dev/shm", 1);
        const std::string text = CheckRun::play(spec).dump();
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = write(fds[1], text.data() + done, text.size() - done);
            if (n <= 0) _exit(3);
            done += static_cast<std::size_t>(n);
        }
        _exit(0);
    }
    close(fds[1]);
    return {pid, fds[0], errors, level, run, {}};
}

// What a failed run said last on its standard error: a sanitizer's summary line if there is one,
// else its last line.
std::string lastWords(int fd) {
    if (fd < 0) return "";
    const off_t size = lseek(fd, 0, SEEK_END);
    const off_t from = std::max<off_t>(0, size - 16384);
    std::string text(static_cast<std::size_t>(size - from), '\0');
    if (pread(fd, text.data(), text.size(), from) != static_cast<ssize_t>(text.size())) return "";
    if (const std::size_t summary = text.rfind("SUMMARY: "); summary != std::string::npos)
        return text.substr(summary, text.find('\n', summary) - summary);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text.substr(text.rfind('\n') + 1);
}

fw::Json finish(Worker& w) {
    close(w.fd);
    int status = 0;
    waitpid(w.pid, &status, 0);
    const std::string said = lastWords(w.errors);
    if (w.errors >= 0) close(w.errors);
    const auto failed = [&](const std::string& what) {
        fw::Json r = fw::Json::object();
        r.set("error", fw::Json::string(what + (said.empty() ? "" : ": " + said)));
        return r;
    };
    if (WIFSIGNALED(status))
        return failed("the run crashed (signal " + std::to_string(WTERMSIG(status)) + ")");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return failed("the run's worker failed (status " + std::to_string(WEXITSTATUS(status)) + ")");
    try {
        return fw::Json::parse(w.output, "worker");
    } catch (const std::exception& e) {
        return failed(std::string("the run's findings do not read: ") + e.what());
    }
}

}  // namespace

int runCheckLevelsCommand(const CommandLine& line, std::ostream& out, std::ostream& errors) {
    const auto began = std::chrono::steady_clock::now();
    const std::filesystem::path assets = line.assets.empty() ? GameRuntime::defaultAssets() : line.assets;
    std::vector<std::unique_ptr<LevelCheck>> levels;
    try {
        fw::ComponentRegistry registry;
        fw::SceneFiles files(assets, registry);
        const std::vector<std::string>& build = files.buildList();
        const auto inBuild = [&](const std::string& s) {
            return std::find(build.begin(), build.end(), s) != build.end();
        };
        std::vector<std::string> scenes;
        if (line.levels.empty()) {
            // Every level of the catalogue that exists (of the worlds asked for, if any).
            for (int w = 0; w < LevelSelection::worldCount; ++w) {
                if (!line.worlds.empty() &&
                    std::find(line.worlds.begin(), line.worlds.end(), w) == line.worlds.end())
                    continue;
                for (int p = 1; p <= LevelSelection::LevelCount[static_cast<std::size_t>(w)]; ++p) {
                    const std::string scene = LevelSelection::sceneName(w, p);
                    if (inBuild(scene) && std::find(scenes.begin(), scenes.end(), scene) == scenes.end())
                        scenes.push_back(scene);
                }
            }
        } else {
            for (const std::string& scene : line.levels) {
                if (!inBuild(scene)) {
                    errors << "ferrowick check-levels: no scene '" << scene << "' in the build list\n";
                    return 2;
                }
                if (std::find(scenes.begin(), scenes.end(), scene) == scenes.end()) scenes.push_back(scene);
            }
        }
        for (const std::string& scene : scenes)
            levels.push_back(
                std::make_unique<LevelCheck>(scene, assets, line.settings, files.scenePath(scene)));
    } catch (const std::exception& e) {
        errors << "ferrowick check-levels: " << e.what() << "\n";
        return 2;
    }
    if (levels.empty()) {
        out << "check-levels: no levels to check\n";
        return 0;
    }

    const int jobs = line.jobs > 0 ? line.jobs : SolverWorkers::defaultJobs();
    std::deque<std::pair<std::size_t, std::size_t>> queue;
    std::vector<std::vector<fw::Json>> results(levels.size());
    std::vector<std::size_t> pending(levels.size());
    std::size_t totalRuns = 0;
    for (std::size_t l = 0; l < levels.size(); ++l) {
        results[l].resize(levels[l]->runs().size());
        pending[l] = levels[l]->runs().size();
        totalRuns += pending[l];
        for (std::size_t r = 0; r < levels[l]->runs().size(); ++r) queue.emplace_back(l, r);
    }

    // Lines go out in the catalogue's order, each as soon as its level and those before it are done;
    // a layout is compared with the layouts of the levels before it.
    std::size_t printed = 0, passed = 0;
    std::map<std::string, std::string> layouts;  // layout -> first level with it
    const auto printReady = [&] {
        while (printed < levels.size() && pending[printed] == 0) {
            LevelCheck& level = *levels[printed];
            level.judge(results[printed]);
            if (!level.layout().empty()) {
                const auto [at, fresh] = layouts.emplace(level.layout(), level.scene());
                if (!fresh) level.fail(7, "the same layout as " + at->second);
            }
            if (level.failures().empty()) {
                ++passed;
                out << "PASS " << level.scene() << " (" << level.runs().size() << " runs)\n";
            } else {
                out << "FAIL " << level.scene();
                const char* separator = ": ";
                for (const std::string& f : level.failures()) {
                    out << separator << f;
                    separator = "; ";
                }
                out << "\n";
            }
            out.flush();
            ++printed;
        }
    };

    std::vector<Worker> running;
    try {
        while (!queue.empty() || !running.empty()) {
            while (!queue.empty() && static_cast<int>(running.size()) < jobs) {
                const auto [l, r] = queue.front();
                queue.pop_front();
                out.flush();
                errors.flush();
                std::fflush(nullptr);  // a child must not write what the parent still holds
                running.push_back(start(levels[l]->runs()[r], l, r));
            }
            std::vector<pollfd> fds;
            for (const Worker& w : running) fds.push_back({w.fd, POLLIN, 0});
            if (poll(fds.data(), fds.size(), -1) < 0) continue;
            for (std::size_t i = running.size(); i-- > 0;) {
                if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                Worker& w = running[i];
                char buffer[65536];
                const ssize_t n = read(w.fd, buffer, sizeof buffer);
                if (n > 0) {
                    w.output.append(buffer, static_cast<std::size_t>(n));
                    continue;
                }
                results[w.level][w.run] = finish(w);
                --pending[w.level];
                running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
            }
            printReady();
        }
    } catch (const std::exception& e) {
        for (Worker& w : running) finish(w);
        errors << "ferrowick check-levels: " << e.what() << "\n";
        return 2;
    }
    printReady();

    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    char summary[200];
    std::snprintf(summary, sizeof summary,
                  "check-levels: %zu levels, %zu passed, %zu failed (%zu runs, %d jobs, %.1f s)",
                  levels.size(), passed, levels.size() - passed, totalRuns, jobs, took);
    out << summary << "\n";
    return passed == levels.size() ? 0 : 1;
}
