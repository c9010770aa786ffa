/*
 * Starts the game headless where its data folder cannot be used, and checks two different
 * outcomes. A folder the player named with --data-dir stops the run with status 2 and the reason.
 * The default folder, which nobody asked for by name, leaves the run going in memory after one
 * line on the standard error.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

#include "tests/support/GameProcess.h"

namespace bd {
namespace {

namespace fs = std::filesystem;
using test::GameRun;
using test::RunGame;
using test::TempFolder;
using test::WriteBytes;

struct FolderCase {
    const char* name;
    // Returns the --data-dir value made inside `area`, or "" when this machine cannot.
    std::function<std::string(const fs::path& area)> make;
    // Comes straight after the opening bracket in the message, so it has to be the start of the
    // reason, but need not be all of it.
    const char* reason;
};

const FolderCase kUnusableFolders[] = {
    {"AFile",
     [](const fs::path& area) {
         WriteBytes(area / "notes.txt", "mine");
         return (area / "notes.txt").string();
     },
     "Not a directory"},
    {"BelowAFile",
     [](const fs::path& area) {
         WriteBytes(area / "notes.txt", "mine");
         // Looking up a path below a regular file fails with ENOTDIR, so the reason is the same as
         // in the row above although this path itself does not exist.
         return (area / "notes.txt" / "game").string();
     },
     "Not a directory"},
    {"DanglingLink",
     [](const fs::path& area) {
         fs::create_symlink(area / "gone", area / "link");
         return (area / "link").string();
     },
     "it is a symbolic link to"},
    {"WriteProtectedFolder",
     [](const fs::path& area) {
         fs::create_directory(area / "locked");
         // Read and execute let the owner list and enter the folder, but without write permission
         // no file can be made in it.
         fs::permissions(area / "locked", fs::perms::owner_read | fs::perms::owner_exec);
         // Root writes there anyway, so the case means nothing for root.
         return geteuid() == 0 ? std::string() : (area / "locked").string();
     },
     "cannot write there"},
};

void PrintTo(const FolderCase& folder, std::ostream* out) { *out << folder.name; }

class UnusableDataDir : public ::testing::TestWithParam<FolderCase> {};

TEST_P(UnusableDataDir, StopsTheRunWithStatusTwoNamingIt)
{
    TempFolder home;
    const std::string folder = GetParam().make(home.path());
    // An empty value must not reach the run: --data-dir refuses it as an option value, which is
    // another error than the one tested here.
    if (folder.empty()) {
        GTEST_SKIP() << "write protection does not hold for root";
    }

    const GameRun run = RunGame({"--headless", "--data-dir", folder, "--frames", "10"}, home.path());

    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("--data-dir: \"" + folder + "\" cannot be used (" + GetParam().reason),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.out.find("headless run over"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Folders, UnusableDataDir, ::testing::ValuesIn(kUnusableFolders),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DefaultDataFolder, ThatCannotBeUsedLeavesTheRunInMemoryWithOneLine)
{
    TempFolder home;
    WriteBytes(home / "data", "a file where the data folder would go"); // XDG_DATA_HOME of the run

    const GameRun run = RunGame({"--headless", "--seconds", "20"}, home.path());

    EXPECT_EQ(run.status, 0) << run.err;
    // With a single newline in the whole output, the two texts looked for below have to stand in
    // the same line.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("Data folder: cannot use"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("in memory"), std::string::npos) << run.err;
}

} // namespace
} // namespace bd
