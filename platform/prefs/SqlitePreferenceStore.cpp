#include "platform/prefs/SqlitePreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>

#include "platform/engine/Log.h"
#include "platform/engine/LogText.h"
#include "platform/prefs/NotANumberGuard.h"

namespace bd {
namespace {

namespace fs = std::filesystem;

// One row per key: writing a key as the other type replaces its row, which is what
// keeps a key from reading as both an int and a float.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('int', 'float')),"
    " value NOT NULL"
    ") WITHOUT ROWID";

// The whole table is read once when the file is opened: it holds a few dozen rows.
constexpr const char* kGetAll = "SELECT key, type, value FROM prefs";
constexpr const char* kSetInt = "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, 'int', ?2)";
constexpr const char* kSetFloat = "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, 'float', ?2)";

// BD_LOG_PREF_WRITES=1 prints each write to stderr before it reaches the file, so
// scripts/crash-test knows every value a killed run may have left behind.
bool LogWrites()
{
    static const bool enabled = [] {
        const char* value = std::getenv("BD_LOG_PREF_WRITES");
        return value != nullptr && value[0] == '1';
    }();
    return enabled;
}

void LogWrite(std::string_view key, std::string_view type, double value)
{
    if (LogWrites()) {
        std::fprintf(stderr, "pref-write %s %.9g %.*s\n", type.data(), value, static_cast<int>(key.size()),
                     key.data());
    }
}

PreferenceFileProblem ProblemFromCode(int code)
{
    switch (code) {
    case SQLITE_IOERR_READ:
    case SQLITE_IOERR_SHORT_READ:
    case SQLITE_IOERR_CORRUPTFS:
        return PreferenceFileProblem::Unreadable;
    default:
        break;
    }
    // Other I/O errors (locks, shared memory, writes) come from the surroundings, not from
    // the file, so they must not get a sound file set aside.
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return PreferenceFileProblem::Locked;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return PreferenceFileProblem::Damaged;
    case SQLITE_CANTOPEN:
        return PreferenceFileProblem::Unreadable;
    case SQLITE_READONLY:
        return PreferenceFileProblem::ReadOnly;
    default:
        return PreferenceFileProblem::Unavailable;
    }
}

// SQLite says "cannot open" alike for the file and for its -wal and -shm companions, and
// for a transient failure (no descriptors left, a full disk): a file this process can open
// itself is not at fault and must not be set aside.
PreferenceFileProblem ProblemOf(int code, const fs::path& file)
{
    const PreferenceFileProblem problem = ProblemFromCode(code);
    if ((code & 0xff) == SQLITE_CANTOPEN) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd >= 0) {
            ::close(fd);
            return PreferenceFileProblem::Unavailable;
        }
    }
    return problem;
}

// Steps `sql` to the end; the out-parameters receive the first row's two columns as text.
int RunStatement(sqlite3* db, const char* sql, std::string* firstColumn = nullptr,
                 std::string* secondColumn = nullptr)
{
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (code != SQLITE_OK) {
        return code;
    }
    bool first = true;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        if (first) {
            const auto* text0 = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            const auto* text1 = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
            if (firstColumn != nullptr) {
                *firstColumn = text0 != nullptr ? text0 : "";
            }
            if (secondColumn != nullptr) {
                *secondColumn = text1 != nullptr ? text1 : "";
            }
            first = false;
        }
    }
    sqlite3_finalize(statement);
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

void BindKey(sqlite3_stmt* statement, std::string_view key)
{
    // An empty string_view may carry a null pointer, which SQLite would bind as NULL.
    static constexpr char kEmpty[] = "";
    const char* text = key.empty() ? kEmpty : key.data();
    const auto length = static_cast<int>(std::min<std::size_t>(key.size(), std::numeric_limits<int>::max()));
    sqlite3_bind_text(statement, 1, text, length, SQLITE_STATIC);
}

fs::path WithSuffix(const fs::path& file, const char* suffix)
{
    fs::path result = file;
    result += suffix;
    return result;
}

// Notes which of a file's -wal and -shm are missing when made, and on destruction removes
// those that then stand there as regular files: what a read-only connection made. A -wal
// that holds frames is kept, since something wrote them.
class LeftBehindCompanions {
public:
    explicit LeftBehindCompanions(const fs::path& file)
    {
        for (const char* suffix : {"-wal", "-shm"}) {
            const fs::path companion = WithSuffix(file, suffix);
            std::error_code error;
            if (!fs::exists(fs::symlink_status(companion, error))) {
                missing_.push_back(companion);
            }
        }
    }
    ~LeftBehindCompanions()
    {
        for (const fs::path& companion : missing_) {
            std::error_code error;
            const bool isWal = companion.native().ends_with("-wal");
            if (fs::is_regular_file(fs::symlink_status(companion, error)) &&
                (!isWal || fs::file_size(companion, error) == 0)) {
                fs::remove(companion, error);
            }
        }
    }
    LeftBehindCompanions(const LeftBehindCompanions&) = delete;
    LeftBehindCompanions& operator=(const LeftBehindCompanions&) = delete;

private:
    std::vector<fs::path> missing_;
};

} // namespace

struct SqlitePreferenceStore::Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* setInt = nullptr;
    sqlite3_stmt* setFloat = nullptr;

    ~Connection()
    {
        sqlite3_finalize(setInt);
        sqlite3_finalize(setFloat);
        sqlite3_close_v2(db);
    }

    std::string LastError() const { return db != nullptr ? sqlite3_errmsg(db) : "out of memory"; }
};

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::Open(const fs::path& file,
                                                              std::chrono::milliseconds lockWait)
{
    const auto fail = [](PreferenceFileProblem problem, std::string detail) {
        return OpenResult{nullptr, problem, std::move(detail)};
    };

    std::error_code error;
    const fs::file_status status = fs::symlink_status(file, error);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        return fail(PreferenceFileProblem::Unreadable, "it is not a regular file");
    }

    auto connection = std::make_unique<Connection>();
    sqlite3*& db = connection->db;
    int code = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                               nullptr);
    if (code != SQLITE_OK) {
        return fail(ProblemOf(code, file), connection->LastError());
    }
    sqlite3_extended_result_codes(db, 1);
    // Closing a rejected file must not checkpoint its WAL into it: the bytes set aside
    // have to be the bytes that were found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    const auto waitMs = std::clamp<std::chrono::milliseconds::rep>(lockWait.count(), 0, std::numeric_limits<int>::max());
    sqlite3_busy_timeout(db, static_cast<int>(waitMs));
    if (sqlite3_db_readonly(db, "main") == 1) {
        return fail(PreferenceFileProblem::ReadOnly, "this user may not write to it");
    }

    std::string verdict;
    // The full check, not the quick one: the file holds a few dozen rows, and only the full
    // check sees rows out of key order, which make lookups miss saved values.
    code = RunStatement(db, "PRAGMA integrity_check(1)", &verdict);
    if (code != SQLITE_OK) {
        return fail(ProblemOf(code, file), connection->LastError());
    }
    if (verdict != "ok") {
        std::replace(verdict.begin(), verdict.end(), '\n', ' ');  // the log takes one line
        return fail(PreferenceFileProblem::Damaged, "integrity check: " + verdict);
    }

    std::string prefsTables;
    std::string allTables;
    code = RunStatement(db, "SELECT coalesce(sum(name = 'prefs'), 0), count(*) FROM sqlite_master", &prefsTables,
                        &allTables);
    if (code != SQLITE_OK) {
        return fail(ProblemOf(code, file), connection->LastError());
    }
    if (prefsTables == "0" && allTables != "0") {
        return fail(PreferenceFileProblem::Foreign, "it holds another program's tables and no prefs table");
    }

    std::string journalMode;
    code = RunStatement(db, "PRAGMA journal_mode = WAL", &journalMode);
    if (code != SQLITE_OK) {
        return fail(ProblemOf(code, file), connection->LastError());
    }
    // NORMAL in WAL mode survives a crash of the game; only a power cut can lose the
    // last writes, and it cannot corrupt the file.
    code = RunStatement(db, "PRAGMA synchronous = NORMAL");
    if (code == SQLITE_OK) {
        code = RunStatement(db, kCreateTable);
    }
    // Reading works under another process's write lock in WAL mode; only taking the write
    // lock shows that this run could save anything.
    if (code == SQLITE_OK) {
        code = RunStatement(db, "BEGIN IMMEDIATE");
    }
    if (code == SQLITE_OK) {
        code = RunStatement(db, "COMMIT");
    }
    if (code != SQLITE_OK) {
        return fail(ProblemOf(code, file), connection->LastError());
    }

    const struct {
        const char* sql;
        sqlite3_stmt** statement;
    } statements[] = {
        {kSetInt, &connection->setInt},
        {kSetFloat, &connection->setFloat},
    };
    for (const auto& entry : statements) {
        code = sqlite3_prepare_v3(db, entry.sql, -1, SQLITE_PREPARE_PERSISTENT, entry.statement, nullptr);
        if (code != SQLITE_OK) {
            const PreferenceFileProblem problem =
                (code & 0xff) == SQLITE_ERROR ? PreferenceFileProblem::Foreign : ProblemOf(code, file);
            return fail(problem, "its prefs table is not ours: " + connection->LastError());
        }
    }

    std::map<std::string, Value, std::less<>> saved;
    sqlite3_stmt* all = nullptr;
    code = sqlite3_prepare_v2(db, kGetAll, -1, &all, nullptr);
    while (code == SQLITE_OK && (code = sqlite3_step(all)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(all, 1));
        const int keyBytes = sqlite3_column_bytes(all, 0);
        const std::string name = key != nullptr ? std::string(key, static_cast<std::size_t>(keyBytes)) : std::string();
        if (type != nullptr && std::string_view(type) == "float") {
            saved[name] = static_cast<float>(sqlite3_column_double(all, 2));
        } else {
            saved[name] = sqlite3_column_int(all, 2);
        }
        code = SQLITE_OK;
    }
    sqlite3_finalize(all);
    if (code != SQLITE_DONE) {
        return fail(ProblemOf(code, file), connection->LastError());
    }

    if (journalMode != "wal") {
        Debug::LogWarning("Preferences: " + QuotedPath(file) + " stays in " + journalMode +
                          " journal mode (this file system offers no WAL); saving still works");
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    auto store = std::unique_ptr<SqlitePreferenceStore>(new SqlitePreferenceStore(std::move(connection), file));
    store->known_ = std::move(saved);
    store->fileReads_ = 1;
    return OpenResult{std::move(store), PreferenceFileProblem::None, {}};
}

SqlitePreferenceStore::Snapshot SqlitePreferenceStore::ReadAllValues(const fs::path& file)
{
    // A WAL file needs its shared-memory file to be read; in a write-protected folder that
    // cannot be made, so the file is then read as immutable (a cleanly closed store keeps
    // everything in the main file).
    std::string path;
    for (const char c : file.native()) {
        // The three characters a file: URI reads as its own.
        path += c == '%' ? std::string("%25") : c == '?' ? std::string("%3f") : c == '#' ? std::string("%23")
                                                                                         : std::string(1, c);
    }
    // A read-only connection to a WAL file makes a -wal and a -shm as write-protected as the
    // file; left behind, they would keep every later run read-only once the file is
    // writable again. Those this read made go when it is over.
    const LeftBehindCompanions companions(file);
    Snapshot snapshot;
    for (const char* uriOptions : {"?mode=ro", "?mode=ro&immutable=1"}) {
        snapshot = {};
        const std::string uri = "file:" + path + uriOptions;
        Connection connection;
        const int code = sqlite3_open_v2(uri.c_str(), &connection.db,
                                         SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr);
        sqlite3_stmt* statement = nullptr;
        if (code != SQLITE_OK ||
            sqlite3_prepare_v2(connection.db, "SELECT key, type, value FROM prefs", -1, &statement, nullptr) !=
                SQLITE_OK) {
            snapshot.error = connection.LastError();
            continue;
        }
        int step = SQLITE_OK;
        while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
            SavedValue value;
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
            value.key = key != nullptr ? key : "";
            value.isFloat = type != nullptr && std::string_view(type) == "float";
            value.intValue = sqlite3_column_int(statement, 2);
            value.floatValue = static_cast<float>(sqlite3_column_double(statement, 2));
            snapshot.values.push_back(std::move(value));
        }
        if (step != SQLITE_DONE) {
            snapshot.error = connection.LastError();
        }
        sqlite3_finalize(statement);
        if (snapshot.error.empty()) {
            return snapshot;
        }
    }
    snapshot.values.clear();
    return snapshot;
}

SqlitePreferenceStore::SqlitePreferenceStore(std::unique_ptr<Connection> connection, fs::path file)
    : connection_(std::move(connection)), file_(std::move(file))
{
}

SqlitePreferenceStore::~SqlitePreferenceStore() = default;

int SqlitePreferenceStore::GetInt(std::string_view key)
{
    const Value* value = Known(key);
    const int* number = value != nullptr ? std::get_if<int>(value) : nullptr;
    return number != nullptr ? *number : 0;
}

void SqlitePreferenceStore::SetInt(std::string_view key, int value) { Write(key, value); }

float SqlitePreferenceStore::GetFloat(std::string_view key)
{
    const Value* value = Known(key);
    const float* number = value != nullptr ? std::get_if<float>(value) : nullptr;
    return number != nullptr ? *number : 0.0f;
}

void SqlitePreferenceStore::SetFloat(std::string_view key, float value)
{
    if (!RefuseNotANumber(key, value)) {
        Write(key, value);
    }
}

void SqlitePreferenceStore::Write(std::string_view key, Value value)
{
    const Value* known = Known(key);
    if (known != nullptr && *known == value) {
        return; // the file holds it already
    }
    const Value before = known != nullptr ? *known : Value{};
    Remember(key, value);
    if (savingStopped_) {
        return;
    }
    sqlite3_stmt* statement = nullptr;
    if (const int* number = std::get_if<int>(&value)) {
        LogWrite(key, "int", *number);
        statement = connection_->setInt;
        BindKey(statement, key);
        sqlite3_bind_int(statement, 2, *number);
    } else {
        const double fraction = static_cast<double>(std::get<float>(value));
        LogWrite(key, "float", fraction);
        statement = connection_->setFloat;
        BindKey(statement, key);
        sqlite3_bind_double(statement, 2, fraction);
    }
    ++fileWrites_;
    errno = 0;
    const int code = sqlite3_step(statement);
    // SQLite's own record of the failed call's errno, else what the failed call left.
    const int lastErrno = errno;
    int systemError = code != SQLITE_DONE ? sqlite3_system_errno(connection_->db) : 0;
    systemError = systemError != 0 ? systemError : lastErrno;
    sqlite3_reset(statement);
    if (code != SQLITE_DONE) {
        WriteFailed(key, code, systemError, before);
    }
}

void SqlitePreferenceStore::WriteFailed(std::string_view key, int code, int systemError, Value before)
{
    std::string what = connection_->LastError();
    // SQLite's "disk I/O error" alone does not tell a full disk from the file-size limit.
    if (((code & 0xff) == SQLITE_IOERR || (code & 0xff) == SQLITE_FULL) && systemError != 0) {
        what += std::string(": ") + std::strerror(systemError);
    }
    const int primary = code & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
        // Another program holds the file for now: this write is lost, later ones may succeed.
        Remember(key, before);
        ReportWriteFailure(key, what);
        return;
    }
    savingStopped_ = true;
    std::string message = "Preferences: saving to " + QuotedPath(file_) + " stopped working (";
    message += what;
    message += ", while saving \"";
    message.append(key);
    message += "\"). The game goes on with this run's changes in memory; the file keeps what was saved before.";
    Debug::LogError(message);
}

const SqlitePreferenceStore::Value* SqlitePreferenceStore::Known(std::string_view key) const
{
    const auto found = known_.find(key);
    return found == known_.end() ? nullptr : &found->second;
}

const SqlitePreferenceStore::Value* SqlitePreferenceStore::Remember(std::string_view key, Value value)
{
    if (const auto found = known_.find(key); found != known_.end()) {
        found->second = value; // no allocation for a key seen before
        return &found->second;
    }
    return &known_.emplace(std::string(key), value).first->second;
}

void SqlitePreferenceStore::ReportWriteFailure(std::string_view key, std::string_view what)
{
    if (writeFailureReported_) {
        return;
    }
    writeFailureReported_ = true;
    std::string message = "Preferences: could not save \"";
    message.append(key);
    message += "\" to " + QuotedPath(file_) + " (";
    message.append(what);
    message += "); the change is lost. Further save failures are not logged.";
    Debug::LogError(message);
}

} // namespace bd
