#pragma once
// Whole-file reads and writes that never leave a half-written file behind, and moving a damaged
// file out of the way so that nothing overwrites what it held.

#include <cstddef>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

namespace fw {

class SafeFile {
public:
    // A file longer than a reader allows.
    class TooLong : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // Replaces `file` by `content`: writes a temporary file of a name of its own beside it
    // ("<file>.tmp-" and ten random letters and digits, created exclusively and never through a
    // link), syncs it to disk, renames it over `file` and syncs the folder. A crash, a full disk or
    // any error on the way leaves the previous file as it was; two writers at once each put a whole
    // file in place. Throws std::runtime_error naming the file and the cause.
    static void writeAtomically(const std::filesystem::path& file, std::string_view content);
    // A fresh temporary name beside `file`, as `writeAtomically` uses.
    static std::filesystem::path temporaryName(const std::filesystem::path& file);
    // Removes temporary files of `file` that a killed writer left ("<file>.tmp", "<file>.tmp-..."),
    // links as links; returns how many. Only for the one program that owns the folder.
    static std::size_t removeLeftovers(const std::filesystem::path& file);

    // The whole content of `file`. Throws std::runtime_error naming the file and the cause, and
    // TooLong when it holds more than `limit` bytes: that is found before the whole file is in
    // memory, also for a pipe or a device that never ends.
    static std::string read(const std::filesystem::path& file,
                            std::size_t limit = std::numeric_limits<std::size_t>::max());

    // Renames `file` to the first free name of "<file>.damaged", "<file>.damaged-2", ... and returns
    // that name; the bytes stay as they were. Throws std::runtime_error.
    static std::filesystem::path moveAside(const std::filesystem::path& file);
    // The name `moveAside` would pick now.
    static std::filesystem::path sideName(const std::filesystem::path& file);
};

}  // namespace fw
