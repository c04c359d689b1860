/*
 * Stamps each line with the clock's time, or 0 when no clock is set, echoes it to standard error
 * if echo is on, and stores it.
 */
#include "engine/core/Log.hpp"

#include <cstdio>

namespace fw {

std::string_view logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::write(LogLevel level, std::string_view text) {
    LogLine line{clock_ ? clock_() : 0.0, level, std::string(text)};
    if (echo_) {
        std::fprintf(stderr, "[%9.3f] %s: %s\n", line.time, std::string(logLevelName(level)).c_str(),
                     line.text.c_str());
    }
    // Moved last, since the echo still reads its text.
    lines_.push_back(std::move(line));
}

}  // namespace fw
