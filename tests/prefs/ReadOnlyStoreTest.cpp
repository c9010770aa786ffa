#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "base/PrefKeys.h"
#include "platform/engine/Log.h"
#include "platform/prefs/OpenPreferenceStore.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "tests/support/PrefsTestSupport.h"

namespace bd {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempFolder;

constexpr uid_t kNobody = 65534; // root ignores write protection, so the check runs as nobody

struct ProtectionCase {
    const char* name;
    // Write-protects the store at `file` for whoever opens it next.
    void (*protect)(const fs::path& file);
};

const ProtectionCase kProtections[] = {
    {"FileWriteProtected",
     [](const fs::path& file) { fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read); }},
    {"FolderWriteProtected",
     [](const fs::path& file) {
         // Once root is dropped, a file owned by root could not be written either, and this case
         // would test the same thing as the other one. Handing it to kNobody leaves the folder as
         // the only obstacle.
         if (geteuid() == 0) {
             ASSERT_EQ(chown(file.c_str(), kNobody, kNobody), 0); // the file itself stays writable
         }
         fs::permissions(file.parent_path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                                 fs::perms::group_exec | fs::perms::others_read |
                                                 fs::perms::others_exec);
     }},
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of its raw bytes.
void PrintTo(const ProtectionCase& protection, std::ostream* out) { *out << protection.name; }

// Opens the store as the death test's child sees it and says what it found, one line,
// with the log lines after it.
std::string OpenAsNobody(const fs::path& file)
{
    if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
        return "cannot drop root\n";
    }
    LogCapture capture;
    std::unique_ptr<PreferenceStore> store = OpenPreferenceStore(file, std::chrono::milliseconds(50));
    const int day = store->GetInt(PrefKeys::Day);
    const float cash = store->GetFloat(PrefKeys::Cash);
    store->SetInt(PrefKeys::Day, 4);
    const bool saidOnce = capture.lines().size() == 1 && capture.contains("is write-protected") &&
                          capture.contains("loaded its 2 saved values") && capture.contains("will not be saved") &&
                          !capture.contains("(it is write-protected)");
    char line[160];
    std::snprintf(line, sizeof line, "day=%d cash=%g after=%d said-once=%d\n", day, static_cast<double>(cash),
                  store->GetInt(PrefKeys::Day), saidOnce ? 1 : 0);
    std::string report = line;
    for (const LogLine& logged : capture.lines()) {
        report += "log: " + logged.text + "\n";
    }
    return report;
}

class ReadOnlyStore : public ::testing::TestWithParam<ProtectionCase> {};

TEST_P(ReadOnlyStore, KeepsThePlayersValuesAndThisRunsChangesInMemory)
{
    TempFolder folder;
    fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
    const fs::path file = folder / "prefs.db";
    {
        auto store = OpenPreferenceStore(file);
        store->SetInt(PrefKeys::Day, 3);
        store->SetFloat(PrefKeys::Cash, 12.5f);
    }
    GetParam().protect(file);
    const std::string bytes = ReadBytes(file);

    // In a child, so that dropping root for the check does not stick.
    EXPECT_EXIT(
        {
            const std::string report = OpenAsNobody(file);
            std::fputs(report.c_str(), stderr);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "day=3 cash=12.5 after=4 said-once=1");

    fs::permissions(folder.path(), fs::perms::owner_all);
    EXPECT_EQ(ReadBytes(file), bytes) << "the protected file is not changed";
    EXPECT_FALSE(fs::exists(file.string() + "-wal"));
}

INSTANTIATE_TEST_SUITE_P(Protections, ReadOnlyStore, ::testing::ValuesIn(kProtections),
                         [](const auto& info) { return std::string(info.param.name); });

constexpr auto kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
constexpr auto kWritable = kReadOnly | fs::perms::owner_write;

// A read-only connection to a WAL file makes a -wal and a -shm; root reads through one
// too, so this holds for every user.
TEST(ReadOnlyStoreCompanions, AReadOnlyReadLeavesNoneBehind)
{
    TempFolder folder;
    const fs::path file = folder / "prefs.db";
    {
        auto store = OpenPreferenceStore(file);
        store->SetInt(PrefKeys::Day, 3);
    }
    ASSERT_FALSE(fs::exists(file.string() + "-shm"));
    fs::permissions(file, kReadOnly);

    const SqlitePreferenceStore::Snapshot snapshot = SqlitePreferenceStore::ReadAllValues(file);

    ASSERT_EQ(snapshot.error, "");
    ASSERT_EQ(snapshot.values.size(), 1u);
    EXPECT_FALSE(fs::exists(file.string() + "-shm")) << "a write-protected -shm keeps later runs read-only";
    EXPECT_FALSE(fs::exists(file.string() + "-wal"));
}

// What a player sees: a run on a write-protected store, then the protection lifted. Every
// later run must save again. Run as nobody, for whom the protection holds.
std::string ProtectThenLift(const fs::path& file, bool plantLeftover)
{
    if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
        return "cannot drop root\n";
    }
    {
        auto store = OpenPreferenceStore(file);
        store->SetInt(PrefKeys::Day, 3);
    }
    if (plantLeftover) {
        // What an earlier build's read-only run left: a write-protected, empty -shm.
        test::WriteBytes(file.string() + "-shm", "");
        fs::permissions(file.string() + "-shm", kReadOnly);
    } else {
        fs::permissions(file, kReadOnly);
        LogCapture readOnly;
        OpenPreferenceStore(file, std::chrono::milliseconds(50))->SetInt(PrefKeys::Day, 4);
        fs::permissions(file, kWritable);
    }
    LogCapture capture;
    OpenPreferenceStore(file, std::chrono::milliseconds(50))->SetInt(PrefKeys::Day, 5);
    const int saved = OpenPreferenceStore(file, std::chrono::milliseconds(50))->GetInt(PrefKeys::Day);
    std::string report = "saved=" + std::to_string(saved) +
                         " write-protected=" + std::to_string(capture.contains("write-protected (") ? 1 : 0) + "\n";
    for (const LogLine& logged : capture.lines()) {
        report += "log: " + logged.text + "\n";
    }
    return report;
}

TEST(ReadOnlyStoreCompanions, OnceTheProtectionIsLiftedTheStoreSavesAgain)
{
    for (const bool plantLeftover : {false, true}) {
        SCOPED_TRACE(plantLeftover ? "a leftover -shm of an earlier build" : "this build's read-only run");
        TempFolder folder;
        fs::permissions(folder.path(), fs::perms::all);
        const fs::path file = folder / "prefs.db";
        EXPECT_EXIT(
            {
                const std::string report = ProtectThenLift(file, plantLeftover);
                std::fputs(report.c_str(), stderr);
                std::exit(0);
            },
            ::testing::ExitedWithCode(0), "saved=5 write-protected=0");
        fs::permissions(folder.path(), fs::perms::owner_all);
    }
}

} // namespace
} // namespace bd
