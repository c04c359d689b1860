// What one run of `ferrowick check-levels` costs, as the command makes it: a worker process forked
// for the run, which sets a level up from scratch (settings, the sound library, the pictures, the
// scene), plays its stored solution to the win and leaves. Demo level 1 is won by one tap about
// four seconds into play. A level of k taps takes 2 + 2k such runs (and one more for a tap in the
// first 1.5 s after the start), so this figure times the runs a catalogue needs, over the cores.

#include "app/CheckRun.hpp"

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace {

void BM_CheckRun(benchmark::State& state) {
    CheckRunSpec spec;
    spec.scene = "level_demo1";
    spec.script = "0.5 hold 0.3\n1.5 tap switch\n";
    spec.scriptName = "level_demo1 win";
    spec.assets = FERROWICK_ASSET_DIR;
    for (auto _ : state) {
        const pid_t pid = fork();
        if (pid == 0) {
            // As the command's workers: the run's scratch data folder in memory.
            if (access("/dev/shm", W_OK) == 0) setenv("TMPDIR", "/dev/shm", 1);
            const fw::Json found = CheckRun::play(spec);
            _exit(found.find("error") || found.at("end").asInt() != 2 ? 1 : 0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the run did not win");
            break;
        }
    }
}
BENCHMARK(BM_CheckRun)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
