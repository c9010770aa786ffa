/*
 * Checks what opening the preference store does with a file it cannot use. A damaged file is moved
 * aside together with its write-ahead log and a fresh one is started. A target that is no regular
 * file, a locked file, another program's database or a path below a plain file is left as it is,
 * and the run goes on in memory. The usual order is to prepare the folder, start a LogCapture,
 * open the store and then compare folder, values and log; capturing starts after the preparation
 * so that only the opening under test is counted.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "base/PrefKeys.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogText.h"
#include "platform/prefs/OpenPreferenceStore.h"
#include "tests/support/NotRegularTargets.h"
#include "tests/support/PrefsTestSupport.h"

namespace bd {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// Handed to OpenPreferenceStore in place of its default, to keep the tests that meet a held lock
// short.
constexpr std::chrono::milliseconds kShortWait{50};

// A real preference file spread over many pages, so that damage can hit its middle.
std::string RealStoreBytes(const fs::path& file)
{
    {
        // The inner block closes the store before its bytes are read. Key 7 holds 7 here, so
        // ExpectWorkingFileStore, which wants 0 for it, can tell a fresh store from these old
        // contents.
        auto store = OpenPreferenceStore(file);
        for (int i = 0; i < 400; ++i) {
            store->SetInt("item-unlock-" + std::to_string(i), i);
        }
    }
    // A log left behind could hold saves that the main file lacks, and the bytes returned would be
    // incomplete.
    EXPECT_FALSE(fs::exists(fs::path(file.string() + "-wal"))) << "closing should have checkpointed the WAL";
    return ReadBytes(file);
}

std::vector<fs::path> SetAsideFiles(const fs::path& folder, const std::string& why)
{
    // Eight digits, six digits and perhaps a counter. regex_match needs the whole name to fit, so
    // the same name with "-wal" after it is not counted as a second file.
    const std::regex name("prefs\\.db\\." + why + "-[0-9]{8}-[0-9]{6}(-[0-9]+)?");
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (std::regex_match(entry.path().filename().string(), name)) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// A fresh store that is a real file: what it saves is there after reopening.
void ExpectWorkingFileStore(std::unique_ptr<PreferenceStore> store, const fs::path& file)
{
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("item-unlock-7"), 0) << "the fresh store must start empty";
    store->SetFloat(PrefKeys::Cash, 42.5f);
    // Closed first, so that the 42.5 below is read from the file by a new store.
    store.reset();
    LogCapture quiet;
    EXPECT_EQ(OpenPreferenceStore(file)->GetFloat(PrefKeys::Cash), 42.5f);
    // A line logged here would mean that the fresh file has trouble of its own.
    EXPECT_TRUE(quiet.lines().empty());
}

struct DamageCase {
    const char* name;
    std::function<std::string(const fs::path& file)> damage;  // leaves the bad file, returns its bytes
};

const DamageCase kDamageCases[] = {
    {"GarbageBytes",
     [](const fs::path& file) {
         // At least 8500 bytes of text, with no SQLite header at the start.
         std::string bytes;
         for (int i = 0; i < 500; ++i) {
             bytes += "not a database " + std::to_string(i * 7919 % 1000) + "\n";
         }
         WriteBytes(file, bytes);
         return bytes;
     }},
    {"TruncatedToHalf",
     [](const fs::path& file) {
         std::string bytes = RealStoreBytes(file);
         // The header survives, but pages that it counts are gone.
         bytes.resize(bytes.size() / 2);
         WriteBytes(file, bytes);
         return bytes;
     }},
    {"TruncatedInsideTheHeader",
     [](const fs::path& file) {
         // SQLite's header is 100 bytes long, so 60 bytes end inside it.
         std::string bytes = RealStoreBytes(file).substr(0, 60);
         WriteBytes(file, bytes);
         return bytes;
     }},
    {"PageOverwritten",
     [](const fs::path& file) {
         std::string bytes = RealStoreBytes(file);
         const std::size_t page = 4096;
         // The fill covers bytes 8192 to 12287, the third page, and leaves the first page with the
         // header alone. This check keeps the fill within the string; it is an EXPECT because
         // ASSERT does not compile in a function that returns a value.
         EXPECT_GT(bytes.size(), 4 * page);
         std::fill(bytes.begin() + 2 * page, bytes.begin() + 3 * page, '\x5a');
         WriteBytes(file, bytes);
         return bytes;
     }},
    {"KeysOutOfOrder", // passes SQLite's quick check, yet lookups miss the saved "Cash"
     [](const fs::path& file) {
         // Copied into the test's folder, so that the move aside takes the copy and not the test
         // data.
         const std::string bytes = ReadBytes(fs::path(BD_TEST_DATA_DIR) / "keys-out-of-order.db");
         WriteBytes(file, bytes);
         return bytes;
     }},
};

class DamagedFile : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedFile, IsSetAsideUntouchedAndAFreshFileStarted)
{
    TempFolder folder;
    const fs::path file = folder / "prefs.db";
    const std::string badBytes = GetParam().damage(file);
    // The content does not matter, only that the log travels with its file. Left in place, it
    // would lie beside the fresh database under the very name SQLite looks for.
    const std::string walBytes = "stale write-ahead log of the bad file";
    WriteBytes(file.string() + "-wal", walBytes);

    LogCapture capture;
    std::unique_ptr<PreferenceStore> store = OpenPreferenceStore(file, kShortWait);

    const std::vector<fs::path> setAside = SetAsideFiles(folder.path(), "corrupt");
    // An ASSERT, since the lines below index the first entry.
    ASSERT_EQ(setAside.size(), 1u);
    EXPECT_EQ(ReadBytes(setAside[0]), badBytes);
    // The log takes the new name plus "-wal", so SQLite would still find the two as a pair.
    EXPECT_EQ(ReadBytes(setAside[0].string() + "-wal"), walBytes);
    ASSERT_EQ(capture.lines().size(), 1u);
    const LogLine& line = capture.lines()[0];
    EXPECT_EQ(line.level, LogLevel::Error);
    EXPECT_EQ(line.text.find('\n'), std::string::npos) << line.text;
    EXPECT_NE(line.text.find(QuotedPath(file) + " is damaged"), std::string::npos) << line.text;
    EXPECT_NE(line.text.find(setAside[0].string()), std::string::npos) << line.text;
    ExpectWorkingFileStore(std::move(store), file);
}

// GoogleTest builds the test names from these, so each must be unique and free of spaces and
// hyphens.
INSTANTIATE_TEST_SUITE_P(Damage, DamagedFile, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DamagedFileTwice, KeepsBothBadFiles)
{
    TempFolder folder;
    const fs::path file = folder / "prefs.db";
    LogCapture capture;
    WriteBytes(file, std::string(3000, 'A'));
    // The reset closes the store at once. The remove below then has to return true, which shows
    // that a fresh file had been made.
    OpenPreferenceStore(file, kShortWait).reset();
    ASSERT_TRUE(fs::remove(file));
    WriteBytes(file, std::string(3000, 'B'));
    // Both openings can get the same time stamp. The second bad file must then take another name,
    // as replacing the first would leave only "B".
    OpenPreferenceStore(file, kShortWait).reset();

    std::vector<std::string> contents;
    for (const fs::path& aside : SetAsideFiles(folder.path(), "corrupt")) {
        contents.push_back(ReadBytes(aside).substr(0, 1));
    }
    // Directory order is unspecified, so the first letters are sorted before they are compared.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"A", "B"}));
}

class NotOurFile : public ::testing::TestWithParam<test::NotRegularTarget> {};

TEST_P(NotOurFile, IsNeverMovedAndTheRunStaysInMemory)
{
    TempFolder folder;
    const fs::path file = folder / "prefs.db";
    if (!GetParam().make(file)) {
        GTEST_SKIP() << "cannot make a " << GetParam().name << " here (a device node needs root)";
    }
    // An equal listing afterwards shows that nothing was moved and that no fresh file or companion
    // was added.
    const std::vector<std::string> before = test::Listing(folder.path());

    LogCapture capture;
    std::unique_ptr<PreferenceStore> store = OpenPreferenceStore(file, kShortWait);
    store->SetInt(PrefKeys::Day, 4);

    EXPECT_EQ(store->GetInt(PrefKeys::Day), 4);
    EXPECT_EQ(test::Listing(folder.path()), before);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains(QuotedPath(file) + " " + GetParam().kind)) << capture.lines()[0].text;
    EXPECT_TRUE(capture.contains("in memory"));
}

INSTANTIATE_TEST_SUITE_P(Targets, NotOurFile, ::testing::ValuesIn(test::kNotRegularTargets),
                         [](const auto& info) { return std::string(info.param.name); });

// SQLite opens the companions itself: a FIFO there hung the start in the integrity check,
// and a link would be written through. Each is named before anything is opened.
TEST(CompanionThatIsNoFile, IsNamedBeforeTheStoreOpensAndLeftAlone)
{
    struct Kind {
        const char* name;
        bool (*make)(const fs::path& path);
        const char* says;
    };
    const Kind kinds[] = {
        {"Fifo", [](const fs::path& p) { return mkfifo(p.c_str(), 0600) == 0; }, "is a FIFO"},
        {"DanglingLink",
         [](const fs::path& p) {
             // Nothing exists at the target, so a write through the link would create "elsewhere"
             // and show up in the listing.
             fs::create_symlink(p.parent_path() / "elsewhere", p);
             return true;
         },
         "is a symbolic link"},
    };
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(std::string(suffix) + " " + kind.name);
            TempFolder folder;
            const fs::path file = folder / "prefs.db";
            // A good store comes first, closed at the end of the statement, so that what is made
            // below is the only thing wrong.
            OpenPreferenceStore(file, kShortWait)->SetInt(PrefKeys::Day, 2);
            const fs::path companion = file.string() + suffix;
            // Frees the name for make; remove only returns false if nothing is there.
            fs::remove(companion);
            ASSERT_TRUE(kind.make(companion));
            const std::vector<std::string> before = test::Listing(folder.path());

            LogCapture capture;
            std::unique_ptr<PreferenceStore> store = OpenPreferenceStore(file, kShortWait);
            store->SetInt(PrefKeys::Day, 3);

            EXPECT_EQ(test::Listing(folder.path()), before);
            ASSERT_EQ(capture.lines().size(), 1u);
            EXPECT_TRUE(capture.contains(QuotedPath(companion) + " " + kind.says)) << capture.lines()[0].text;
            EXPECT_TRUE(capture.contains("in memory"));
        }
    }
}

// Two things are wrong at once: the file holds garbage and a companion is a directory. The
// companion decides, so the garbage is not set aside and no fresh file is started.
TEST(DamagedFileWithAForeignCompanion, StaysWhereItIs)
{
    TempFolder folder;
    const fs::path file = folder / "prefs.db";
    WriteBytes(file, std::string(3000, 'A'));
    fs::create_directory(file.string() + "-journal");
    const std::vector<std::string> before = test::Listing(folder.path());

    LogCapture capture;
    OpenPreferenceStore(file, kShortWait)->SetInt(PrefKeys::Day, 2);

    EXPECT_EQ(test::Listing(folder.path()), before) << "a folder named like a companion is not ours to move";
    EXPECT_TRUE(capture.contains(QuotedPath(file.string() + "-journal") + " is a directory"));
    EXPECT_TRUE(capture.contains("in memory"));
}

// Another program's raw connection to the same file.
class RawConnection {
public:
    // EXPECT, because ASSERT cannot be used in a constructor. SQLite usually hands out a handle
    // even when opening fails, so the destructor closes it in either case.
    explicit RawConnection(const fs::path& file) { EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK); }
    // Closing rolls back an open transaction and gives up its locks, so a lock taken through Run
    // lasts no longer than this object.
    ~RawConnection() { sqlite3_close(db_); }
    void Run(const char* sql) { ASSERT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }

private:
    sqlite3* db_ = nullptr;
};

struct LockCase {
    const char* name;
    const char* sql;  // run by the other program, which then keeps its connection open
};

// In exclusive mode the lock outlives the COMMIT and is held until the connection closes, so
// others cannot even read. BEGIN IMMEDIATE takes the write lock at once instead of at the first
// write.
const LockCase kLockCases[] = {
    {"ExclusiveLockingMode", "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;"},
    {"WriteTransactionHeld", "BEGIN IMMEDIATE;"},  // reads would work, saves would not
};

class LockedFile : public ::testing::TestWithParam<LockCase> {};

TEST_P(LockedFile, FallsBackToMemoryAndLeavesTheFileAlone)
{
    TempFolder folder;
    const fs::path file = folder / "prefs.db";
    OpenPreferenceStore(file)->SetInt(PrefKeys::Day, 3);
    const std::string bytesBefore = ReadBytes(file);
    {
        // Declared before the store and so destroyed after it: the lock is still held while the
        // store closes. The 9 saved below must stay in memory, and the file must still say 3 at
        // the end.
        RawConnection other(file);
        other.Run(GetParam().sql);

        LogCapture capture;
        std::unique_ptr<PreferenceStore> store = OpenPreferenceStore(file, kShortWait);
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_TRUE(capture.contains(QuotedPath(file) + " is locked"));
        EXPECT_TRUE(capture.contains("in memory"));
        store->SetInt(PrefKeys::Day, 9);  // this run goes on in memory
        EXPECT_EQ(store->GetInt(PrefKeys::Day), 9);
    }
    EXPECT_TRUE(SetAsideFiles(folder.path(), "corrupt").empty());
    EXPECT_EQ(ReadBytes(file), bytesBefore);
    EXPECT_EQ(OpenPreferenceStore(file)->GetInt(PrefKeys::Day), 3);
}

INSTANTIATE_TEST_SUITE_P(Locks, LockedFile, ::testing::ValuesIn(kLockCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A lock met while opening sends the run to memory, but one taken later does not. The failed save
// is dropped, the old value stays readable, and saving works again once the lock is gone.
TEST(LockTakenAfterOpening, WriteFailuresAreLoggedOnceAndReadsGoOn)
{
    TempFolder folder;
    const fs::path file = folder / "prefs.db";
    std::unique_ptr<PreferenceStore> store = OpenPreferenceStore(file, kShortWait);
    store->SetInt(PrefKeys::Day, 2);

    RawConnection other(file);
    other.Run("BEGIN IMMEDIATE");  // holds the write lock
    LogCapture capture;
    store->SetInt(PrefKeys::Day, 3);
    store->SetFloat(PrefKeys::Cash, 5.0f);
    EXPECT_EQ(store->GetInt(PrefKeys::Day), 2);
    // Two saves failed, yet there is one line, and it names the first of them.
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains("could not save \"Day\""));
    EXPECT_TRUE(capture.contains(file.string()));
    other.Run("COMMIT");

    store->SetInt(PrefKeys::Day, 4);
    EXPECT_EQ(store->GetInt(PrefKeys::Day), 4);
}

TEST(ForeignDatabase, IsLeftUntouched)
{
    TempFolder folder;
    const fs::path file = folder / "prefs.db";
    // The temporary connection closes at the end of the statement, so the bytes read next are
    // complete and no lock is left.
    RawConnection(file).Run("CREATE TABLE songs (title TEXT); INSERT INTO songs VALUES ('a');");
    const std::string bytesBefore = ReadBytes(file);

    LogCapture capture;
    std::unique_ptr<PreferenceStore> store = OpenPreferenceStore(file, kShortWait);
    store->SetInt(PrefKeys::Day, 1);
    EXPECT_EQ(store->GetInt(PrefKeys::Day), 1);
    EXPECT_EQ(capture.count(LogLevel::Error), 1);
    EXPECT_TRUE(capture.contains("another program's database"));
    // Closed before the comparison, so that a write made on closing would be noticed too.
    store.reset();
    EXPECT_EQ(ReadBytes(file), bytesBefore);
    EXPECT_FALSE(fs::exists(file.string() + "-wal"));
}

TEST(MissingFolder, IsCreatedOrTheRunStaysInMemory)
{
    TempFolder folder;
    // Neither "a" nor "b" exists yet; reading 6 back through a second store shows that both were
    // made and the value reached the disk.
    const fs::path nested = folder / "a" / "b" / "prefs.db";
    OpenPreferenceStore(nested)->SetInt(PrefKeys::Day, 6);
    EXPECT_EQ(OpenPreferenceStore(nested)->GetInt(PrefKeys::Day), 6);

    WriteBytes(folder / "plain-file", "x");
    LogCapture capture;
    // A plain file stands where a folder is needed, so the folder cannot be made, and the log has
    // to give the system's reason.
    std::unique_ptr<PreferenceStore> store = OpenPreferenceStore(folder / "plain-file" / "prefs.db");
    store->SetInt(PrefKeys::Day, 2);
    EXPECT_EQ(store->GetInt(PrefKeys::Day), 2);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains(QuotedPath(folder / "plain-file" / "prefs.db") + " (Not a directory)"));
    EXPECT_TRUE(capture.contains("in memory"));
}

} // namespace
} // namespace bd
