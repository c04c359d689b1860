#pragma once
// The player's key/value preference store: int, float and text values under text keys, kept in an
// SQLite database in the application data folder. Values set are visible at once; they are durable
// once `flush` returns (and on destruction). A database that cannot be read is moved aside under a
// side name and reported in the log, never silently emptied.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace fw {

class Log;

class PreferenceStore {
public:
    enum class Access {
        ReadWrite,
        // Reads the file once and never writes, creates or moves anything: values set are kept in
        // memory (a second copy of the game on one data folder, a tool that only looks).
        ReadOnly,
    };

    // Opens (or creates) the store at `file`. Never fails: a damaged file is moved aside and a new,
    // empty store is started; an unwritable folder leaves a store that keeps values in memory only.
    // A file another program holds locked for more than two seconds is opened at a later flush,
    // with what was set meanwhile kept; after the start no call waits on another program.
    PreferenceStore(std::filesystem::path file, Log& log, Access access = Access::ReadWrite);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // A key holds one value of one kind; a getter of another kind answers its default.
    int getInt(std::string_view key, int fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0.0f) const;
    std::string getString(std::string_view key, std::string_view fallback = "") const;
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();
    void flush();

    const std::filesystem::path& file() const;
    bool readOnly() const;
    // Values set reach the file (now, or once another program lets go of it): false for a store
    // that keeps them in memory only or only reads.
    bool durable() const;
    // The file was damaged when the store was opened: it was moved aside and the store started
    // without the values it held.
    bool startedAfterDamage() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace fw
