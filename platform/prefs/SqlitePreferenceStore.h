#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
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

private:
    struct Connection;

    SqlitePreferenceStore(std::unique_ptr<Connection> connection, std::filesystem::path file);
    void ReportReadFailure(std::string_view key, std::string_view what);
    void ReportWriteFailure(std::string_view key, std::string_view what);

    std::unique_ptr<Connection> connection_;
    std::filesystem::path file_;
    bool readFailureReported_ = false;
    bool writeFailureReported_ = false;
};

} // namespace bd
