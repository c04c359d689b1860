#include "app/FrameStats.hpp"

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

double FrameStats::processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double FrameStats::wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double FrameStats::secondsSinceProcessStart() {
    // The 22nd field of /proc/self/stat: the start in clock ticks since boot; the 2nd, the name in
    // brackets, may hold spaces, so the count starts after its closing bracket.
    std::ifstream file("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    for (int n = 3; n < 22 && fields >> field;) ++n;
    unsigned long long ticks = 0;
    if (!(fields >> ticks)) return 0;
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    const double now = static_cast<double>(boot.tv_sec) + static_cast<double>(boot.tv_nsec) * 1e-9;
    return now - static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void FrameStats::record(double workSeconds, double cpuSeconds, double endedAt) {
    work_.push_back(workSeconds);
    ends_.push_back(endedAt);
    cpu_ += cpuSeconds;
}

double FrameStats::percentile(double p) const {
    if (work_.empty()) return 0;
    std::vector<double> sorted = work_;
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank: the smallest value with at least p % of the frames at or below it.
    const auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

double FrameStats::cpuPerFrame() const {
    return work_.empty() ? 0 : cpu_ / static_cast<double>(work_.size());
}

namespace {

// The first of the frames that ended within the last second before the latest one.
std::size_t recentStart(const std::vector<double>& ends) {
    std::size_t first = ends.size();
    while (first > 0 && ends.back() - ends[first - 1] < 1.0) --first;
    return first;
}

}  // namespace

double FrameStats::recentFps() const {
    const std::size_t first = recentStart(ends_);
    const std::size_t count = ends_.size() - first;
    // The frames between the first and the last end of the window, over the time between them.
    if (count < 2) return 0;
    return static_cast<double>(count - 1) / (ends_.back() - ends_[first]);
}

double FrameStats::recentWork() const {
    const std::size_t first = recentStart(ends_);
    if (first == work_.size()) return 0;
    double sum = 0;
    for (std::size_t i = first; i < work_.size(); ++i) sum += work_[i];
    return sum / static_cast<double>(work_.size() - first);
}

long long FrameStats::peakMemory() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atoll(line.c_str() + 6) * 1024;
    return 0;
}

std::string FrameStats::line() const {
    char text[200];
    std::snprintf(
        text, sizeof text,
        "frame-stats: frames %zu median %.2f ms p95 %.2f ms cpu %.2f ms/frame first %.3f s load %.2f ms "
        "peak %lld MB",
        frames(), percentile(50) * 1e3, percentile(95) * 1e3, cpuPerFrame() * 1e3, firstFrame_, load_ * 1e3,
        peakMemory() / (1024 * 1024));
    return text;
}

std::string FrameStats::readout() const {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f fps  %.1f ms", recentFps(), recentWork() * 1e3);
    return text;
}
