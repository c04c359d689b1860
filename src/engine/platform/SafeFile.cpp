/*
 * Puts whole files in place by building them under a temporary name and renaming them over the
 * target, and reads whole files up to a byte limit. The functions hold no state between calls
 * except the counter and seed behind the temporary names. Writing takes its name from
 * `temporaryName`, and `removeLeftovers` finds abandoned files by the same ".tmp" ending, so the
 * two must change together. `moveAside` relies on `sideName` for a free target. System call errors
 * that are thrown go through `failure`, which adds the path and the errno text.
 */
#include "engine/platform/SafeFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <random>
#include <stdexcept>

namespace fw {

namespace {

std::runtime_error failure(const std::filesystem::path& file, const std::string& what, int error) {
    return std::runtime_error(what + " " + file.string() + ": " + std::strerror(error));
}

void writeAll(int fd, std::string_view content, const std::filesystem::path& file) {
    std::size_t done = 0;
    while (done < content.size()) {
        // A write may take only part of the data, so each turn continues at `done`; a signal that
        // interrupts it before any byte is written just repeats the call.
        ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw failure(file, "could not write", errno);
        }
        done += static_cast<std::size_t>(n);
    }
}

// A name of its own for each write: two programs (or threads) saving the same file at once must
// never write into one temporary file, and the name must not be one that someone could have
// planted a link at beforehand.
std::string uniqueSuffix() {
    static std::atomic<std::uint64_t> counter{0};
    static const std::uint64_t seed = [] {
        std::random_device device;
        return (static_cast<std::uint64_t>(device()) << 32) ^ device() ^
               static_cast<std::uint64_t>(::getpid()) ^
               static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }();
    // Each call takes its own counter value, and the multiplications by odd numbers and the
    // xor-shifts are all reversible, so no two calls in a process get the same `x` until the
    // counter wraps. Cut to ten digits, two suffixes could still match; the exclusive create
    // catches that.
    std::uint64_t x = seed + 0x9E3779B97F4A7C15ull * ++counter;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string suffix;
    // Base 36, lowest digit first. The count is fixed, so a small `x` is padded: 37 gives
    // "1100000000".
    for (int i = 0; i < 10; ++i, x /= 36) suffix += digits[x % 36];
    return suffix;
}

}  // namespace

std::filesystem::path SafeFile::temporaryName(const std::filesystem::path& file) {
    std::filesystem::path temp = file;
    temp += ".tmp-" + uniqueSuffix();
    return temp;
}

void SafeFile::writeAtomically(const std::filesystem::path& file, std::string_view content) {
    std::filesystem::path temp;
    int fd = -1;
    // Created exclusively and never through a link: whatever stands at the name is left alone.
    for (int attempt = 0; fd < 0; ++attempt) {
        temp = temporaryName(file);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        // Only a name already taken is worth another try, and the 17th such clash gives up; any
        // other error, such as a missing folder, throws at once.
        if (fd < 0 && (errno != EEXIST || attempt >= 16)) throw failure(temp, "could not create", errno);
    }
    try {
        writeAll(fd, content, temp);
        // The data must be on disk before the rename, or a crash could leave the new name pointing
        // at an empty or partial file.
        if (::fsync(fd) != 0) throw failure(temp, "could not sync", errno);
        int fdToClose = fd;
        // Cleared before closing so that the handler below cannot close the number a second time,
        // when another thread may already have been given it.
        fd = -1;
        if (::close(fdToClose) != 0) throw failure(temp, "could not close", errno);
        if (::rename(temp.c_str(), file.c_str()) != 0) throw failure(file, "could not replace", errno);
    } catch (...) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
    // The rename is only durable once the folder's entry is on disk too.
    std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    // By now the new content is in place, so a folder that cannot be opened or synced is not
    // reported as a failed write.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

std::string SafeFile::read(const std::filesystem::path& file, std::size_t limit) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw failure(file, "could not open", errno);
    // Closes the descriptor and builds the exception for the caller to throw, so it may run only
    // once per read.
    const auto tooLong = [&] {
        ::close(fd);
        return TooLong("could not read " + file.string() + ": it is longer than " + std::to_string(limit) +
                       " bytes");
    };
    // The size up front for a plain file; while reading for anything else (a pipe, a device).
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
        static_cast<std::uintmax_t>(status.st_size) > limit)
        throw tooLong();
    std::string text;
    char buffer[16384];
    for (;;) {
        // Checked before every read, so the text passes the limit by at most one buffer: with a
        // limit of 100, an endless pipe is dropped after the first chunk that goes beyond 100
        // bytes.
        if (text.size() > limit) throw tooLong();
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Saved first because `close` may overwrite errno.
            int error = errno;
            ::close(fd);
            throw failure(file, "could not read", error);
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    if (text.size() > limit) throw tooLong();
    ::close(fd);
    return text;
}

std::size_t SafeFile::removeLeftovers(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    const std::string prefix = file.filename().string() + ".tmp";
    std::size_t removed = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // For "a.db" this takes "a.db.tmp" and "a.db.tmp-x1" but leaves "a.db.tmpl" alone.
        if (name != prefix && !name.starts_with(prefix + "-")) continue;
        // Files and links only, and the link itself, never what it points at.
        const std::filesystem::file_status status = it->symlink_status(ec);
        if (ec) break;
        if (!std::filesystem::is_regular_file(status) && !std::filesystem::is_symlink(status)) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

std::filesystem::path SafeFile::sideName(const std::filesystem::path& file) {
    std::error_code ec;
    for (int n = 1;; ++n) {
        std::filesystem::path side = file;
        side += n == 1 ? std::string(".damaged") : ".damaged-" + std::to_string(n);
        // Looks at the link itself, so a dangling link also counts as a taken name.
        if (!std::filesystem::exists(std::filesystem::symlink_status(side, ec))) return side;
    }
}

std::filesystem::path SafeFile::moveAside(const std::filesystem::path& file) {
    std::filesystem::path side = sideName(file);
    // `rename` silently replaces an existing file, which is why the target has to be a free name.
    if (::rename(file.c_str(), side.c_str()) != 0) throw failure(file, "could not move aside", errno);
    return side;
}

}  // namespace fw
