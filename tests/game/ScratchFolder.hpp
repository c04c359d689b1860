#pragma once
// A scratch folder of the running test's own under the test temporary folder, emptied: ctest runs
// the cases of a program side by side, and two builds may run the same case at once, so a shared
// folder would be cleared under another's feet (hence the process id).

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

inline std::filesystem::path scratchFolder(const std::string& prefix) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path path =
        std::filesystem::path(::testing::TempDir()) /
        (prefix + "-" + info->test_suite_name() + "." + info->name() + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
}
