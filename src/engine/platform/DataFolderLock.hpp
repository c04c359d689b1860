#pragma once
// The claim of one running program on a data folder. Two copies of the game on one folder would
// each save what they alone know over the other's progress; the first takes the claim, and a
// second one sees that it is taken and keeps its hands off the folder's files. The claim is an
// advisory lock on a file in the folder, which the system lets go when the holder ends in any way
// (a crash or a kill included), so it never outlives its program.

#include <filesystem>
#include <string>

namespace fw {

class DataFolderLock {
public:
    enum class State {
        Held,           // this program owns the folder
        HeldByAnother,  // another running program owns it
        Unavailable,    // no lock file could be made (a folder that cannot be written to)
    };

    // Never waits: the answer is at once.
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    State state() const { return state_; }
    bool held() const { return state_ == State::Held; }
    // The lock file, and for Unavailable the system's reason.
    const std::filesystem::path& file() const { return file_; }
    const std::string& error() const { return error_; }

    static std::filesystem::path lockFile(const std::filesystem::path& folder) {
        return folder / "ferrowick.lock";
    }

private:
    std::filesystem::path file_;
    std::string error_;
    State state_ = State::Unavailable;
    int fd_ = -1;
};

}  // namespace fw
