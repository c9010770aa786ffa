#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/prefs/PreferenceStore.h"

namespace bd {

// Why a preference file could not be used. Damaged and Unreadable files are set aside
// and replaced by OpenPreferenceStore; the others are left exactly as they are.
enum class PreferenceFileProblem {
    None,
    Damaged,      // not a database, truncated, or failing SQLite's integrity check
    Unreadable,   // exists but cannot be opened or read (read error, not a regular file)
    Locked,       // another process holds it longer than the lock wait
    ReadOnly,     // the file or its folder is write-protected
    Foreign,      // a sound SQLite database, but some other program's
    Unavailable,  // anything else (disk full, lock or shared-memory I/O errors): the file is fine
};

// A PreferenceStore kept in one SQLite file: table `prefs` (key, type, value), WAL journal,
// every write its own transaction. Each read asks the file again through a kept prepared
// statement, so two runs sharing the file see each other's writes. It owns the connection.
// When the disk fails a write (full, I/O error) saving stops for the run: one error says
// so, the file keeps what it last committed, and this run's values live on in memory. A
// read the disk fails answers the value last read or written. A write refused by another
// program's lock is only that write lost, as before.
// OpenPreferenceStore decides what to do when Open fails; tests and the bench open directly.
class SqlitePreferenceStore final : public PreferenceStore {
public:
    struct OpenResult {
        std::unique_ptr<SqlitePreferenceStore> store;  // set only when problem is None
        PreferenceFileProblem problem = PreferenceFileProblem::None;
        std::string detail;                            // SQLite's own words, for the log
    };

    static constexpr std::chrono::milliseconds kDefaultLockWait{2000};

    // One saved value, as ReadAllValues finds it.
    struct SavedValue {
        std::string key;
        bool isFloat = false;
        int intValue = 0;
        float floatValue = 0.0f;
    };
    struct Snapshot {
        std::vector<SavedValue> values;
        std::string error;  // empty when the values were read
    };

    // Reads every value of a file this run may not write (write-protected, or in a
    // write-protected folder) through a read-only connection; the file is not changed.
    static Snapshot ReadAllValues(const std::filesystem::path& file);

    // Opens or creates `file` (its folder must exist) and checks it thoroughly; never
    // changes a file it rejects.
    static OpenResult Open(const std::filesystem::path& file,
                           std::chrono::milliseconds lockWait = kDefaultLockWait);

    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    int GetInt(std::string_view key) override;
    void SetInt(std::string_view key, int value) override;
    float GetFloat(std::string_view key) override;
    void SetFloat(std::string_view key, float value) override;

    const std::filesystem::path& file() const { return file_; }
    // False once the disk failed a write: this run's changes then stay in memory.
    bool saving() const { return !savingStopped_; }

private:
    struct Connection;

    SqlitePreferenceStore(std::unique_ptr<Connection> connection, std::filesystem::path file);
    void ReportReadFailure(std::string_view key, std::string_view what);
    void ReportWriteFailure(std::string_view key, std::string_view what);
    // A write the disk refused: saving stops unless only another program's lock was in the way.
    void WriteFailed(std::string_view key, int code);
    // The value this run last saw or set for `key`, if any.
    const std::variant<int, float>* Known(std::string_view key) const;
    void Remember(std::string_view key, std::variant<int, float> value);

    std::unique_ptr<Connection> connection_;
    std::filesystem::path file_;
    bool readFailureReported_ = false;
    bool writeFailureReported_ = false;
    bool savingStopped_ = false;
    std::map<std::string, std::variant<int, float>, std::less<>> known_;
};

} // namespace bd
