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
// every write its own transaction. The table is read once when the file is opened, and
// reads are answered from memory (the game reads some keys every frame); writes go
// through to the file at once, and a write of the value a key holds already is skipped.
// Another program's writes to the file are therefore seen by the next run, not by this
// one. It owns the connection.
// When the disk fails a write (full, I/O error) saving stops for the run: one error says
// so, the file keeps what it last committed, and this run's values live on in memory. A
// write refused by another program's lock is only that write lost, as before.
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
    // Reads (the one when opened) and writes that went to the file so far: what a frame
    // costs in SQLite work.
    long fileReads() const { return fileReads_; }
    long fileWrites() const { return fileWrites_; }

private:
    struct Connection;
    // What the file holds for a key: nothing, or one value of one type.
    using Value = std::variant<std::monostate, int, float>;

    SqlitePreferenceStore(std::unique_ptr<Connection> connection, std::filesystem::path file);
    void ReportWriteFailure(std::string_view key, std::string_view what);
    // Remembers `value` and writes it through, unless the key holds it already.
    void Write(std::string_view key, Value value);
    // A write the disk refused: saving stops unless only another program's lock was in the
    // way, which loses only this write (the key holds `before` again).
    void WriteFailed(std::string_view key, int code, int systemError, Value before);
    // The key as the file held it when opened or as this run last wrote it; null when
    // neither has it.
    const Value* Known(std::string_view key) const;
    const Value* Remember(std::string_view key, Value value);

    std::unique_ptr<Connection> connection_;
    std::filesystem::path file_;
    bool writeFailureReported_ = false;
    bool savingStopped_ = false;
    long fileReads_ = 0;
    long fileWrites_ = 0;
    std::map<std::string, Value, std::less<>> known_; // the whole table
};

} // namespace bd
