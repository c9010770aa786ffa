#include "platform/prefs/OpenPreferenceStore.h"

#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/engine/FileKind.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogText.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/MemoryPreferenceStore.h"

namespace bd {
namespace {

namespace fs = std::filesystem;

// SQLite's companions of a database file; a stale one left beside a fresh file could be
// replayed into it, so they move with the file or the file is not replaced.
constexpr std::string_view kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

fs::path WithSuffix(const fs::path& file, std::string_view suffix)
{
    fs::path result = file;
    result += std::string(suffix);
    return result;
}

bool AnythingAt(const fs::path& path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

std::string LocalTimeStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Renames `file` and its companions to a name that exists nowhere yet. Returns the new
// name, or nothing with `error` saying what could not be moved.
std::optional<fs::path> SetAside(const fs::path& file, std::string_view why, std::string& error)
{
    const std::string base = file.string() + "." + std::string(why) + "-" + LocalTimeStamp();
    fs::path target = base;
    const auto taken = [](const fs::path& candidate) {
        if (AnythingAt(candidate)) {
            return true;
        }
        for (std::string_view suffix : kCompanionSuffixes) {
            if (AnythingAt(WithSuffix(candidate, suffix))) {
                return true;
            }
        }
        return false;
    };
    for (int attempt = 2; taken(target); ++attempt) {
        target = base + "-" + std::to_string(attempt);
    }
    // Only our own regular files move: a folder, pipe or device in the file's or a
    // companion's place belongs to someone else and keeps its name.
    for (std::string_view suffix : {std::string_view(), kCompanionSuffixes[0], kCompanionSuffixes[1],
                                    kCompanionSuffixes[2]}) {
        const fs::path candidate = WithSuffix(file, suffix);
        if (const std::string kind = NotAPlainFile(candidate); !kind.empty()) {
            error = "left it where it is because " + QuotedPath(candidate) + " " + kind;
            return std::nullopt;
        }
    }

    std::error_code code;
    fs::rename(file, target, code);
    if (code) {
        error = "could not rename it to " + QuotedPath(target) + ": " + code.message();
        return std::nullopt;
    }
    for (std::string_view suffix : kCompanionSuffixes) {
        const fs::path companion = WithSuffix(file, suffix);
        if (!AnythingAt(companion)) {
            continue;
        }
        fs::rename(companion, WithSuffix(target, suffix), code);
        if (code) {
            error = "moved it to " + QuotedPath(target) + " but could not move " + QuotedPath(companion) + ": " +
                    code.message();
            return std::nullopt;
        }
    }
    return target;
}

std::string_view Describe(PreferenceFileProblem problem)
{
    switch (problem) {
    case PreferenceFileProblem::None: return "is fine";
    case PreferenceFileProblem::Damaged: return "is damaged";
    case PreferenceFileProblem::Unreadable: return "cannot be read";
    case PreferenceFileProblem::Locked: return "is locked by another program";
    case PreferenceFileProblem::ReadOnly: return "is write-protected";
    case PreferenceFileProblem::Foreign: return "is another program's database";
    case PreferenceFileProblem::Unavailable: return "cannot be used";
    }
    return "cannot be used";
}

std::string Headline(const fs::path& file, const SqlitePreferenceStore::OpenResult& result)
{
    return "Preferences: " + QuotedPath(file) + " " + std::string(Describe(result.problem)) + " (" +
           Printable(result.detail) + ")";
}

// A store this run may read but not write: what it holds is loaded, so the player keeps
// their progress, and this run's changes live in memory.
std::unique_ptr<PreferenceStore> ReadOnlyCopy(const fs::path& file, const std::string& headline)
{
    const SqlitePreferenceStore::Snapshot snapshot = SqlitePreferenceStore::ReadAllValues(file);
    if (!snapshot.error.empty()) {
        Debug::LogError(headline + "; could not read it either (" + Printable(snapshot.error) +
                        "), so this run starts from empty preferences in memory and saves nothing");
        return std::make_unique<MemoryPreferenceStore>();
    }
    auto store = std::make_unique<MemoryPreferenceStore>();
    for (const SqlitePreferenceStore::SavedValue& value : snapshot.values) {
        if (value.isFloat) {
            store->SetFloat(value.key, value.floatValue);
        } else {
            store->SetInt(value.key, value.intValue);
        }
    }
    Debug::LogError(headline + "; loaded its " + std::to_string(snapshot.values.size()) +
                    " saved values, and this run's changes stay in memory: they will not be saved");
    return store;
}

std::unique_ptr<PreferenceStore> InMemory(std::string headline)
{
    Debug::LogError(headline + "; keeping preferences in memory for this run, so progress will not be saved");
    return std::make_unique<MemoryPreferenceStore>();
}

// A -shm or empty -wal this user may not write beside a file they may: what a read-only
// run of an earlier build left when the file was write-protected. SQLite would open the
// store read-only for good because of it. Root writes anything, so it never sees one.
void ClearStaleCompanions(const fs::path& file)
{
    if (::access(file.c_str(), W_OK) != 0) {
        return;
    }
    for (std::string_view suffix : {std::string_view("-shm"), std::string_view("-wal")}) {
        const fs::path companion = WithSuffix(file, suffix);
        std::error_code error;
        const bool empty = suffix == "-shm" || fs::file_size(companion, error) == 0;
        if (fs::is_regular_file(fs::symlink_status(companion, error)) && empty &&
            ::access(companion.c_str(), W_OK) != 0 && errno == EACCES) {
            if (fs::remove(companion, error)) {
                Debug::LogWarning("Preferences: removed " + QuotedPath(companion) +
                                  ", a write-protected leftover of a run that could only read the store");
            }
        }
    }
}

} // namespace

std::string NotTheStoresFile(const fs::path& file)
{
    for (std::string_view suffix :
         {std::string_view(), kCompanionSuffixes[0], kCompanionSuffixes[1], kCompanionSuffixes[2]}) {
        const fs::path path = WithSuffix(file, suffix);
        if (const std::string kind = NotAPlainFile(path); !kind.empty()) {
            return QuotedPath(path) + " " + kind;
        }
    }
    return {};
}

std::unique_ptr<PreferenceStore> OpenPreferenceStore(const fs::path& file, std::chrono::milliseconds lockWait)
{
    // The file and its companions alike: SQLite would open a FIFO companion and wait on it
    // for good, and follow a link out of the folder.
    if (const std::string problem = NotTheStoresFile(file); !problem.empty()) {
        return InMemory("Preferences: " + problem + "; left it untouched");
    }
    const fs::path folder = file.parent_path();
    if (const std::string problem = folder.empty() ? std::string() : CreateFolderIfMissing(folder);
        !problem.empty()) {
        return InMemory("Preferences: cannot create the folder of " + QuotedPath(file) + " (" + problem + ")");
    }

    ClearStaleCompanions(file);
    SqlitePreferenceStore::OpenResult first = SqlitePreferenceStore::Open(file, lockWait);
    if (first.problem == PreferenceFileProblem::None) {
        return std::move(first.store);
    }
    // A sound file the disk would not let us use now (full, I/O errors): its values are
    // this run's starting point, and it stays as it is for the next run.
    const bool keepValues =
        first.problem == PreferenceFileProblem::ReadOnly || first.problem == PreferenceFileProblem::Unavailable;
    if (keepValues && AnythingAt(file)) {
        return ReadOnlyCopy(file, Headline(file, first));
    }
    const bool setAsideHelps =
        first.problem == PreferenceFileProblem::Damaged || first.problem == PreferenceFileProblem::Unreadable;
    if (!setAsideHelps || !AnythingAt(file)) {
        return InMemory(Headline(file, first));
    }

    std::string moveError;
    const std::string_view why = first.problem == PreferenceFileProblem::Damaged ? "corrupt" : "unreadable";
    const std::optional<fs::path> setAside = SetAside(file, why, moveError);
    if (!setAside) {
        return InMemory(Headline(file, first) + "; " + moveError);
    }
    const std::string moved = Headline(file, first) + "; moved it to " + QuotedPath(*setAside);

    SqlitePreferenceStore::OpenResult fresh = SqlitePreferenceStore::Open(file, lockWait);
    if (fresh.problem != PreferenceFileProblem::None) {
        return InMemory(moved + ", but a fresh file " + std::string(Describe(fresh.problem)) + " (" + fresh.detail +
                        ")");
    }
    Debug::LogError(moved + " and started a fresh one");
    return std::move(fresh.store);
}

} // namespace bd
