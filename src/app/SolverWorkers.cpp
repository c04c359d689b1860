/*
 * Plays level runs in forked child processes and boils each one down to a JSON digest. `run` keeps
 * up to `jobs_` children going, each with its own pipe; a child calls `runJob`, which plays the
 * script through a LevelRun, passes the recorded steps to `digestOf`, writes the text and exits.
 * The parent polls the pipes, gathers text until end of file, reaps the child and parses the
 * answer into the slot of its job. A run that fails comes back as a digest with "ok" false, while
 * a failing pipe, fork or poll throws.
 */
#include "app/SolverWorkers.hpp"

#include "app/LevelRun.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace {

// FNV-1a over the bytes of every sampled value: two runs hash alike only when every vehicle was at
// the same place in the same state at every step.
class Fnv {
public:
    template <class T>
    void add(const T& value) {
        // The value is hashed as its bytes lie in memory, so pass plain scalars: padding inside a
        // struct would make equal values hash differently, and 0.0 and -0.0 already do.
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) hash_ = (hash_ ^ b) * 1099511628211ull;
    }
    std::string hex() const {
        char text[17];
        // Sixteen hex digits and the terminating null fill the 17 bytes. The hash travels as text
        // because a double cannot hold every 64-bit value exactly.
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash_));
        return text;
    }

private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

fw::Json numbers(const std::vector<double>& values) {
    fw::Json list = fw::Json::array();
    for (double v : values) list.push(fw::Json::number(v));
    return list;
}

fw::Json digestOf(const LevelRun& run) {
    const std::vector<StepSample>& steps = run.steps();
    const std::vector<RunVehicle>& vehicles = run.vehicles();
    const std::vector<TapTarget>& targets = run.tapTargets();

    // -1 stands for "not yet" in both. The cutoff begins at the finish time and is only ever moved
    // earlier below.
    double start = -1, cutoff = run.finishTime();
    Fnv hash;
    std::vector<std::vector<double>> entries(targets.size()), exits(targets.size());
    // Everything starts outside, so a vehicle already within reach at the first step logs an entry
    // at that step's time.
    std::vector<std::vector<bool>> inside(targets.size(), std::vector<bool>(vehicles.size(), false));
    fw::Json stops = fw::Json::array();
    std::vector<double> standingSince(vehicles.size(), -1);
    // Closes the stand of vehicle `v` and resets its start to -1, so that a later halt of the same
    // locomotive becomes a stop of its own.
    const auto endStop = [&](std::size_t v, double to, const VehicleSample& s) {
        stops.push(fw::Json::array({fw::Json::number(standingSince[v]), fw::Json::number(to),
                                    fw::Json::number(s.x), fw::Json::number(s.z)}));
        standingSince[v] = -1;
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const StepSample& step = steps[i];
        if (step.levelState == 1 && start < 0) start = step.realTime;
        const bool decided = step.wrongTrains > 0;
        for (std::size_t v = 0; v < vehicles.size(); ++v) {
            const VehicleSample& s = step.vehicles[v];
            hash.add(s.x);
            hash.add(s.z);
            hash.add(s.state);
            hash.add(s.finished);
            hash.add(s.derailed);
            // With a finish at 40 and a train derailed at 22.5, the cutoff drops to 22.5, and
            // later steps no longer pass the time test. With no finish (-1) the first such step
            // sets it. A derailed vehicle that is no train does not count, and the test comes
            // before the wagon skip so that wagons are looked at too.
            if ((decided || (s.derailed && vehicles[v].train)) && (cutoff < 0 || step.realTime < cutoff))
                cutoff = step.realTime;
            if (vehicles[v].wagon) continue;  // a train reaches a piece with its locomotive
            for (std::size_t t = 0; t < targets.size(); ++t) {
                // Height is ignored and the bound is strict: offsets of 6 and 8 give exactly 10,
                // which is still outside.
                const bool in = std::hypot(s.x - targets[t].x, s.z - targets[t].z) < SolverWorkers::kReach;
                // Only changes are logged: inside at 2.0 and 2.1 and outside at 2.2 gives an entry
                // at 2.0 and an exit at 2.2. A vehicle still within reach when the run ends has an
                // entry without an exit.
                if (in && !inside[t][v]) entries[t].push_back(step.realTime);
                if (!in && inside[t][v]) exits[t].push_back(step.realTime);
                inside[t][v] = in;
            }
            if (!vehicles[v].train) continue;
            const bool standing =
                step.levelState == 1 && s.state == 1 && s.speed == 0 && !s.finished && !s.derailed;
            if (standing && standingSince[v] < 0) standingSince[v] = step.realTime;
            if (!standing && standingSince[v] >= 0) endStop(v, step.realTime, s);
        }
    }
    // Stands still open when the recording ends are closed at its last step; without steps there
    // is no last one to take.
    if (!steps.empty())
        for (std::size_t v = 0; v < vehicles.size(); ++v)
            if (standingSince[v] >= 0) endStop(v, steps.back().realTime, steps.back().vehicles[v]);

    fw::Json targetList = fw::Json::array();
    fw::Json events = fw::Json::array();
    for (std::size_t t = 0; t < targets.size(); ++t) {
        targetList.push(fw::Json::object({{"path", fw::Json::string(targets[t].path)},
                                          {"kind", fw::Json::string(targets[t].kind)},
                                          {"x", fw::Json::number(targets[t].x)},
                                          {"z", fw::Json::number(targets[t].z)}}));
        // Pushed in the same pass as the target, so index t means the same object in both lists.
        events.push(fw::Json::object({{"entries", numbers(entries[t])}, {"exits", numbers(exits[t])}}));
    }
    return fw::Json::object({
        {"ok", fw::Json::boolean(true)},
        {"end", fw::Json::number(run.levelEnd())},
        {"taps", fw::Json::number(run.taps())},
        {"min_clicks", fw::Json::number(run.minClicks())},
        {"start", fw::Json::number(start)},
        {"finish", fw::Json::number(run.finishTime())},
        {"cutoff", fw::Json::number(cutoff)},
        {"hash", fw::Json::string(hash.hex())},
        {"targets", std::move(targetList)},
        {"events", std::move(events)},
        {"stops", std::move(stops)},
    });
}

fw::Json failure(const std::string& error) {
    return fw::Json::object({{"ok", fw::Json::boolean(false)}, {"error", fw::Json::string(error)}});
}

// A write to a pipe may take only part of the text or be interrupted by a signal, so it goes on
// from where the last one stopped.
bool writeAll(int fd, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

// At least one job: with zero, `run` would start no child and then wait forever in a poll on no
// pipes.
SolverWorkers::SolverWorkers(std::filesystem::path assets, std::filesystem::path settings, int jobs)
    : assets_(std::move(assets)), settings_(std::move(settings)), jobs_(jobs < 1 ? 1 : jobs) {}

fw::Json SolverWorkers::runJob(const WorkerJob& job, const std::filesystem::path& assets,
                               const std::filesystem::path& settings) {
    LevelRunOptions options;
    try {
        // A script that does not parse becomes a failure digest, so one bad job leaves the other
        // results standing.
        options.script = SimScript::parse(job.script, "solution");
    } catch (const std::exception& e) {
        return failure(e.what());
    }
    options.scene = job.scene;
    options.seconds = job.seconds;
    options.assets = assets;
    options.settings = settings;
    options.record = true;
    options.stopWhenFinished = !job.fullReport;
    LevelRun run(std::move(options));
    if (run.run() != 0) return failure(run.error());
    fw::Json digest = digestOf(run);
    if (job.fullReport) digest.set("report", run.report());
    return digest;
}

std::vector<fw::Json> SolverWorkers::run(const std::vector<WorkerJob>& jobs,
                                         const std::function<void()>& done) {
    struct Child {
        pid_t pid = -1;
        int fd = -1;
        std::size_t job = 0;
        std::string out;
    };
    // Sized up front because children finish in any order, and each answer goes to the index its
    // child carries.
    std::vector<fw::Json> results(jobs.size());
    std::vector<Child> running;
    std::size_t next = 0;
    while (next < jobs.size() || !running.empty()) {
        while (next < jobs.size() && static_cast<int>(running.size()) < jobs_) {
            int pipeFds[2];
            if (pipe(pipeFds) != 0)
                throw std::runtime_error(std::string("cannot make a pipe: ") + strerror(errno));
            const pid_t pid = fork();
            if (pid < 0) throw std::runtime_error(std::string("cannot start a worker: ") + strerror(errno));
            if (pid == 0) {
                // The run's own log echo and messages would garble the parent's output.
                ::close(pipeFds[0]);
                const int quiet = ::open("/dev/null", O_WRONLY);
                if (quiet >= 0) {
                    ::dup2(quiet, 1);
                    ::dup2(quiet, 2);
                }
                // The run's scratch data folder in memory when it can be: the game syncs its save
                // file to disk, and nothing of the folder reaches the report.
                if (!std::getenv("TMPDIR") && ::access("/dev/shm", W_OK) == 0)
                    ::setenv("TMPDIR", "/dev/shm", 1);
                const std::string text = runJob(jobs[next], assets_, settings_).dump();
                // `_exit` skips the exit handlers and the flushing of output buffers copied from
                // the parent, which would otherwise print their contents twice.
                _exit(writeAll(pipeFds[1], text) ? 0 : 3);
            }
            ::close(pipeFds[1]);
            // The parent has closed its write end before the next fork, so no later child inherits
            // it and the end of this child shows up as end of file.
            running.push_back({pid, pipeFds[0], next, {}});
            ++next;
        }
        // Rebuilt on each turn, so that fds[i] belongs to running[i] in the loop below.
        std::vector<pollfd> fds;
        for (const Child& c : running) fds.push_back({c.fd, POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error(std::string("cannot wait for the workers: ") + strerror(errno));
        }
        // Backwards, because a finished child is erased on the way: erasing 1 of 0, 1, 2 shifts
        // only 2, which has been dealt with.
        for (std::size_t i = fds.size(); i-- > 0;) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Child& c = running[i];
            char buffer[65536];
            // One read for each ready pipe, so a long answer arrives over several turns. The pipe
            // is drained before the child is waited for, since a child blocked on a full pipe
            // would never exit.
            const ssize_t n = ::read(c.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n > 0) {
                c.out.append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            ::close(c.fd);
            int status = 0;
            while (waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
            }
            // Status 0 means the whole digest was written; a child whose write failed exits with 3
            // and its partial text is not parsed.
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
                try {
                    results[c.job] = fw::Json::parse(c.out, "worker");
                } catch (const std::exception& e) {
                    results[c.job] = failure(std::string("unreadable answer from a worker: ") + e.what());
                }
            } else {
                results[c.job] =
                    failure(WIFSIGNALED(status)
                                ? "the run crashed (signal " + std::to_string(WTERMSIG(status)) + ")"
                                : "the run failed (status " + std::to_string(WEXITSTATUS(status)) + ")");
            }
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
            if (done) done();
        }
    }
    return results;
}

int SolverWorkers::defaultJobs() {
    cpu_set_t cores;
    // The affinity call can fail, for instance when the machine has more cores than the set can
    // hold. The fallback may report 0 for "unknown", hence the floor of one.
    if (sched_getaffinity(0, sizeof(cores), &cores) == 0) return std::max(1, CPU_COUNT(&cores));
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}
