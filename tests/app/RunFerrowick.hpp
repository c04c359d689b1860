#pragma once
// Runs the built program as a player or a script would, and keeps what it said: its exit status,
// standard output and standard error. Test cases run as parallel processes, so every call has files
// of its own.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

struct Outcome {
    int status = -1;  // the exit status, or -1 when the program did not exit by itself
    std::string out, err;
};

// `args` are already quoted for the shell; `input`, when given, is the program's standard input.
inline Outcome ferrowick(const std::string& args, const std::string& input = "") {
    static int calls = 0;
    const std::string base =
        ::testing::TempDir() + "ferrowick-run-" + std::to_string(getpid()) + "-" + std::to_string(++calls);
    std::string command = std::string(FERROWICK_BINARY) + " " + args + " 2>" + base + ".err";
    if (!input.empty()) {
        std::ofstream(base + ".in", std::ios::binary) << input;
        command += " <" + base + ".in";
    }
    Outcome run;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer;
        for (std::size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
            run.out.append(buffer.data(), n);
        const int status = pclose(pipe);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::ifstream err(base + ".err", std::ios::binary);
    std::stringstream text;
    text << err.rdbuf();
    run.err = text.str();
    std::error_code ignored;
    std::filesystem::remove(base + ".err", ignored);
    std::filesystem::remove(base + ".in", ignored);
    return run;
}
