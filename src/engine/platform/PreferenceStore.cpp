#include "engine/platform/PreferenceStore.hpp"

#include <sqlite3.h>

#include <map>
#include <optional>
#include <system_error>
#include <variant>

#include "engine/core/Log.hpp"
#include "engine/platform/SafeFile.hpp"

// Layout: one table, one row per key, with the value's kind beside it so that a getter of another
// kind can tell and answer its default. All values are also held in memory: reads never touch the
// disk, and a failing disk does not make a value just set disappear. `flush` writes what changed
// since the last flush in one transaction, so a crash leaves either the old or the new state.

namespace fw {

namespace {

// The variant's index is the kind stored in the file: 0 int, 1 float, 2 text.
using Value = std::variant<int, float, std::string>;

enum class OpenResult { Ok, Damaged, Busy, Unavailable };

// Extended result codes keep the primary code in their low byte: 267, a kind of SQLITE_CORRUPT,
// masks to 11, which is SQLITE_CORRUPT itself.
bool isDamage(int code) {
    int primary = code & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool isBusy(int code) {
    int primary = code & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

}  // namespace

struct PreferenceStore::Impl {
    std::filesystem::path file;
    Log& log;
    bool readOnly = false;
    bool retryOpen = false;  // the file was in another program's hands: open it at a later flush
    sqlite3* db = nullptr;
    std::map<std::string, Value, std::less<>> values;
    // Holds the last change for a key, so setting one key five times between flushes writes one
    // row.
    std::map<std::string, std::optional<Value>, std::less<>> pending;  // nullopt: deleted
    // The table is to be emptied before `pending` is applied, so values set after a `deleteAll`
    // survive it.
    bool clearPending = false;
    bool startedAfterDamage = false;
    std::string error;  // the last SQLite error, for log lines

    Impl(std::filesystem::path f, Log& l, bool r) : file(std::move(f)), log(l), readOnly(r) {}

    bool exec(const char* sql) {
        char* message = nullptr;
        int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
        if (rc != SQLITE_OK) {
            // SQLite may fail without giving a message; the text for the code then takes its
            // place.
            error = message ? message : sqlite3_errstr(rc);
            sqlite3_free(message);
            return false;
        }
        return true;
    }

    void close() {
        if (db) sqlite3_close(db);
        db = nullptr;
    }

    OpenResult failed(int rc) {
        error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        OpenResult result = isDamage(rc) ? OpenResult::Damaged
                            : isBusy(rc) ? OpenResult::Busy
                                         : OpenResult::Unavailable;
        close();
        return result;
    }

    // Reads the file's values; what was set or deleted since the store began (and not yet written)
    // stays on top of them, so a late open loses nothing the game did meanwhile. `waitMs`: how long
    // to wait for another program's lock on the file.
    OpenResult open(int waitMs) {
        int rc = sqlite3_open_v2(file.c_str(), &db,
                                 readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 nullptr);
        if (rc != SQLITE_OK) return failed(rc);
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, waitMs);

        sqlite3_stmt* check = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
        if (rc != SQLITE_OK) return failed(rc);
        rc = sqlite3_step(check);
        std::string verdict =
            rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : std::string();
        sqlite3_finalize(check);
        if (rc != SQLITE_ROW) return failed(rc);
        if (verdict != "ok") {
            close();
            error = verdict;
            return OpenResult::Damaged;
        }

        if (!readOnly) {
            if (!exec("PRAGMA synchronous=FULL")) return failed(sqlite3_errcode(db));
            rc = sqlite3_exec(db,
                              "CREATE TABLE IF NOT EXISTS preferences "
                              "(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)",
                              nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) return failed(rc);
        }

        sqlite3_stmt* select = nullptr;
        rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM preferences", -1, &select, nullptr);
        // A table of another shape cannot be read as preferences: treat it like damage.
        if (rc != SQLITE_OK) {
            OpenResult result = failed(rc);
            return (rc & 0xFF) == SQLITE_ERROR ? OpenResult::Damaged : result;
        }
        std::map<std::string, Value, std::less<>> loaded;
        while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
            std::string key(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)),
                            static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
            switch (sqlite3_column_int(select, 1)) {
                case 0:
                    loaded[key] = sqlite3_column_int(select, 2);
                    break;
                case 1:
                    loaded[key] = static_cast<float>(sqlite3_column_double(select, 2));
                    break;
                case 2: {
                    const unsigned char* text = sqlite3_column_text(select, 2);
                    loaded[key] = std::string(text ? reinterpret_cast<const char*>(text) : "",
                                              static_cast<std::size_t>(sqlite3_column_bytes(select, 2)));
                    break;
                }
                default:
                    log.warning("preference store " + file.string() + ": key " + key +
                                " has an unknown kind");
            }
        }
        sqlite3_finalize(select);
        if (rc != SQLITE_DONE) return failed(rc);
        if (clearPending) loaded.clear();
        for (const auto& [key, value] : pending) {
            if (value)
                loaded[key] = *value;
            else
                loaded.erase(key);
        }
        values = std::move(loaded);
        // From here on the store never waits on another program: a flush that finds the file
        // locked keeps its values for the next one instead of holding up a frame.
        sqlite3_busy_timeout(db, 0);
        // Read once and let go: nothing is ever written through a read-only store.
        if (readOnly) close();
        return OpenResult::Ok;
    }

    // Keeps the rollback journal with its database: applied to a fresh file it would damage it.
    void moveAside() {
        std::filesystem::path side;
        try {
            side = SafeFile::moveAside(file);
        } catch (const std::exception& e) {
            log.error("preference store " + file.string() + " is damaged (" + error + ") and " + e.what() +
                      "; keeping values in memory only");
            return;
        }
        for (const char* suffix : {"-journal", "-wal", "-shm"}) {
            std::filesystem::path from = file.string() + suffix, to = side.string() + suffix;
            std::error_code ec;
            if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, to, ec);
        }
        log.error("preference store " + file.string() + " is damaged (" + error + "); moved it to " +
                  side.string() + " and started an empty store");
        if (open(0) != OpenResult::Ok) memoryOnly();
    }

    void memoryOnly() {
        close();
        values.clear();
        retryOpen = false;
        log.warning("preference store " + file.string() + " cannot be opened (" + error +
                    "); values are kept in memory only");
    }

    bool writePending() {
        // Takes the write lock at the start, so a competing writer is met here, before there is a
        // transaction to roll back.
        if (!exec("BEGIN IMMEDIATE")) return false;
        bool ok = !clearPending || exec("DELETE FROM preferences");
        sqlite3_stmt* upsert = nullptr;
        sqlite3_stmt* erase = nullptr;
        ok =
            ok &&
            sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO preferences (key, kind, value) VALUES (?, ?, ?)",
                               -1, &upsert, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db, "DELETE FROM preferences WHERE key = ?", -1, &erase, nullptr) == SQLITE_OK;
        for (auto it = pending.begin(); ok && it != pending.end(); ++it) {
            const auto& [key, value] = *it;
            sqlite3_stmt* statement = value ? upsert : erase;
            sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            if (value) {
                // The variant's index becomes the kind: 0.5f is stored as kind 1 with the double
                // 0.5. Widening a float loses nothing, so the cast on loading gives the same float
                // back.
                sqlite3_bind_int(statement, 2, static_cast<int>(value->index()));
                if (const int* i = std::get_if<int>(&*value)) sqlite3_bind_int(statement, 3, *i);
                if (const float* f = std::get_if<float>(&*value)) sqlite3_bind_double(statement, 3, *f);
                if (const std::string* s = std::get_if<std::string>(&*value)) {
                    sqlite3_bind_text(statement, 3, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
                }
            }
            ok = sqlite3_step(statement) == SQLITE_DONE;
            // A statement must be reset before it can be bound and run for the next key.
            sqlite3_reset(statement);
        }
        if (!ok) error = sqlite3_errmsg(db);
        // Finalizing null does nothing, so this also holds when a prepare failed or was never
        // reached.
        sqlite3_finalize(upsert);
        sqlite3_finalize(erase);
        if (ok && exec("COMMIT")) return true;
        // A failing ROLLBACK would overwrite `error`, and the log should name the first cause.
        std::string cause = error;
        exec("ROLLBACK");
        error = cause;
        return false;
    }

    void flush() {
        if (readOnly || (pending.empty() && !clearPending)) return;
        if (!db && retryOpen) {
            const OpenResult result = open(0);
            if (result == OpenResult::Busy) return;  // still in the other program's hands
            retryOpen = false;
            if (result != OpenResult::Ok) {
                log.error("preference store " + file.string() + " cannot be opened (" + error +
                          "); values are kept in memory only");
                return;
            }
            log.info("preference store " + file.string() + " is free again; storing what was kept");
        }
        if (!db) return;
        if (!writePending()) {
            // Kept pending: the next flush tries again, and reads still see the values.
            log.error("could not write preference store " + file.string() + ": " + error);
            return;
        }
        pending.clear();
        clearPending = false;
    }

    template <class T>
    const T* get(std::string_view key) const {
        // A missing key and a value of another kind both give null, which the getters turn into
        // their fallback.
        auto it = values.find(key);
        return it == values.end() ? nullptr : std::get_if<T>(&it->second);
    }

    void set(std::string_view key, Value value) {
        values[std::string(key)] = value;
        pending[std::string(key)] = std::move(value);
    }
};

PreferenceStore::PreferenceStore(std::filesystem::path file, Log& log, Access access)
    : impl_(std::make_unique<Impl>(std::move(file), log, access == Access::ReadOnly)) {
    std::error_code ec;
    if (impl_->readOnly) {
        // Opening a file that is not there would make one.
        if (!std::filesystem::exists(impl_->file, ec)) return;
    } else if (impl_->file.has_parent_path()) {
        std::filesystem::create_directories(impl_->file.parent_path(), ec);
    }
    switch (impl_->open(2000)) {
        case OpenResult::Ok:
            break;
        case OpenResult::Damaged:
            if (impl_->readOnly) {
                impl_->log.error("preference store " + impl_->file.string() + " is damaged (" + impl_->error +
                                 "); read as empty and left as it is");
                break;
            }
            impl_->startedAfterDamage = true;
            impl_->moveAside();
            break;
        case OpenResult::Busy:
            if (impl_->readOnly) {
                impl_->memoryOnly();
                break;
            }
            impl_->retryOpen = true;
            impl_->log.warning("preference store " + impl_->file.string() +
                               " is in another program's hands (" + impl_->error +
                               "); values are kept in memory and stored once it is free");
            break;
        case OpenResult::Unavailable:
            impl_->memoryOnly();
            break;
    }
}

PreferenceStore::~PreferenceStore() {
    // Flushing needs the open database, so it comes before `close`; a failure is logged and those
    // changes end with the process.
    impl_->flush();
    impl_->close();
}

int PreferenceStore::getInt(std::string_view key, int fallback) const {
    const int* value = impl_->get<int>(key);
    return value ? *value : fallback;
}

float PreferenceStore::getFloat(std::string_view key, float fallback) const {
    const float* value = impl_->get<float>(key);
    return value ? *value : fallback;
}

std::string PreferenceStore::getString(std::string_view key, std::string_view fallback) const {
    const std::string* value = impl_->get<std::string>(key);
    return value ? *value : std::string(fallback);
}

void PreferenceStore::setInt(std::string_view key, int value) {
    // The argument's type selects the variant alternative, and with it the stored kind.
    impl_->set(key, value);
}

void PreferenceStore::setFloat(std::string_view key, float value) {
    impl_->set(key, value);
}

void PreferenceStore::setString(std::string_view key, std::string_view value) {
    impl_->set(key, std::string(value));
}

bool PreferenceStore::hasKey(std::string_view key) const {
    return impl_->values.contains(key);
}

void PreferenceStore::deleteKey(std::string_view key) {
    auto it = impl_->values.find(key);
    if (it != impl_->values.end()) impl_->values.erase(it);
    // Recorded even when `values` lacks the key, so a row skipped at loading for its unknown kind
    // is deleted too.
    impl_->pending[std::string(key)] = std::nullopt;
}

void PreferenceStore::deleteAll() {
    impl_->values.clear();
    // Earlier changes no longer matter once the table is emptied: set a, `deleteAll`, set b writes
    // only b.
    impl_->pending.clear();
    impl_->clearPending = true;
}

void PreferenceStore::flush() {
    impl_->flush();
}

const std::filesystem::path& PreferenceStore::file() const {
    return impl_->file;
}

bool PreferenceStore::durable() const {
    return !impl_->readOnly && (impl_->db || impl_->retryOpen);
}

bool PreferenceStore::readOnly() const {
    return impl_->readOnly;
}

bool PreferenceStore::startedAfterDamage() const {
    return impl_->startedAfterDamage;
}

}  // namespace fw
