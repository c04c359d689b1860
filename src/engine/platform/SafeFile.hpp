#pragma once
// Whole-file reads and writes that never leave a half-written file behind, and moving a damaged
// file out of the way so that nothing overwrites what it held.

#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

namespace fw {

class SafeFile {
public:
    // Replaces `file` by `content`: writes "<file>.tmp" beside it, syncs it to disk, renames it over
    // `file` and syncs the folder. A crash, a full disk or any error on the way leaves the previous
    // file as it was. Throws std::runtime_error naming the file and the cause.
    static void writeAtomically(const std::filesystem::path& file, std::string_view content);

    // The whole content of `file`. Throws std::runtime_error naming the file and the cause, also
    // when it holds more than `limit` bytes: that is found before the whole file is in memory.
    static std::string read(const std::filesystem::path& file,
                            std::size_t limit = std::numeric_limits<std::size_t>::max());

    // Renames `file` to the first free name of "<file>.damaged", "<file>.damaged-2", ... and returns
    // that name; the bytes stay as they were. Throws std::runtime_error.
    static std::filesystem::path moveAside(const std::filesystem::path& file);
    // The name `moveAside` would pick now.
    static std::filesystem::path sideName(const std::filesystem::path& file);
};

}  // namespace fw
