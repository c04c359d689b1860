#pragma once
// The engine's log: every line goes to standard error as it is written and is kept, with the real
// time it was written at, so that `ferrowick sim` can put the whole log in its report.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

enum class LogLevel { Info, Warning, Error };

std::string_view logLevelName(LogLevel level);  // "info", "warning", "error"

struct LogLine {
    double time = 0;  // seconds of real time since start-up
    LogLevel level = LogLevel::Info;
    std::string text;
};

class Log {
public:
    void info(std::string_view text) { write(LogLevel::Info, text); }
    void warning(std::string_view text) { write(LogLevel::Warning, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }
    void write(LogLevel level, std::string_view text);

    const std::vector<LogLine>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

    // Where the time stamp of each line comes from (the engine's real-time clock once it runs).
    void setClock(std::function<double()> clock) { clock_ = std::move(clock); }
    // Standard error is on by default; tests that expect errors may turn it off.
    void setEcho(bool echo) { echo_ = echo; }

private:
    std::vector<LogLine> lines_;
    std::function<double()> clock_;
    bool echo_ = true;
};

}  // namespace fw
