/*
 * Puts something other than a regular file where the preference store belongs, and checks that the
 * run is refused with status 2 and leaves what it found as it was. The shared list of targets is
 * tried both at a --prefs path and inside a --data-dir folder, while symbolic links and the files
 * SQLite keeps beside the store have tests of their own. The folder is listed once the obstacle is
 * in place and again after the run, and the two lists must be equal.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/engine/LogText.h"
#include "tests/support/GameProcess.h"
#include "tests/support/NotRegularTargets.h"

namespace bd {
namespace {

namespace fs = std::filesystem;
using test::GameRun;
using test::Listing;
using test::NotRegularTarget;
using test::RunGame;
using test::TempFolder;

// Holds nothing itself: it ties both parameterised tests below to one list, so a target added to
// kNotRegularTargets goes through --prefs and --data-dir alike.
class PrefsTarget : public ::testing::TestWithParam<NotRegularTarget> {};

TEST_P(PrefsTarget, IsRefusedWithExitTwoAndLeftExactlyAsItWas)
{
    const NotRegularTarget& target = GetParam();
    TempFolder home;
    // The target gets a folder of its own below home, so that files a run may leave elsewhere in
    // home do not upset the comparison of listings.
    const fs::path area = home / "area";
    fs::create_directory(area);
    const fs::path prefs = area / "prefs.db";
    if (!target.make(prefs)) {
        GTEST_SKIP() << "cannot make a " << target.name << " here (a device node needs root)";
    }
    const std::vector<std::string> before = Listing(area);

    const GameRun run = RunGame({"--headless", "--prefs", prefs.string(), "--frames", "10"}, home.path());

    EXPECT_FALSE(run.hung) << "the start must not wait on what it finds";
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("--prefs: \"" + prefs.string() + "\" " + target.kind), std::string::npos) << run.err;
    EXPECT_EQ(Listing(area), before) << "nothing beside or inside the target may change";
    EXPECT_EQ(run.out.find("headless run over"), std::string::npos) << "the run must not start";
}

TEST_P(PrefsTarget, InANamedDataFolderIsRefusedTheSameWay)
{
    const NotRegularTarget& target = GetParam();
    TempFolder home;
    const fs::path area = home / "area";
    fs::create_directory(area);
    // The game picks the file name itself when it is given a folder, so the target must be called
    // prefs.db to be met at all.
    if (!target.make(area / "prefs.db")) {
        GTEST_SKIP() << "cannot make a " << target.name << " here (a device node needs root)";
    }
    const std::vector<std::string> before = Listing(area);

    const GameRun run = RunGame({"--headless", "--data-dir", area.string(), "--frames", "10"}, home.path());

    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find(target.kind), std::string::npos) << run.err;
    EXPECT_EQ(Listing(area), before);
}

INSTANTIATE_TEST_SUITE_P(NotARegularFile, PrefsTarget, ::testing::ValuesIn(test::kNotRegularTargets),
                         [](const auto& info) { return std::string(info.param.name); });

// The store is never reached through a link: one to a file outside the folder would be
// written there, and a dangling one would create a file wherever it points.
TEST(PrefsTargetTest, ASymlinkIsRefusedAndNothingIsMadeWhereItPoints)
{
    struct LinkCase {
        const char* name;
        bool targetExists;
        const char* kind;
    };
    const LinkCase cases[] = {
        {"ToAFile", true, "is a symbolic link (to \""},
        {"Dangling", false, "which does not exist)"},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder home;
        const fs::path area = home / "area";
        fs::create_directory(area);
        // Made for both rows, so that in the Dangling row the file alone is missing. Were the
        // folder missing too, opening through the link could not create anything and the check on
        // the listing would prove nothing.
        fs::create_directory(home / "outside");
        const fs::path target = home / "outside" / "real.db";
        if (c.targetExists) {
            // SQLite takes an empty file for a new database, so a store opened through the link
            // would have a file it could write to.
            test::WriteBytes(target, "");
        }
        fs::create_symlink(target, area / "prefs.db");
        const std::vector<std::string> before = Listing(home.path() / "outside");

        const GameRun run =
            RunGame({"--headless", "--prefs", (area / "prefs.db").string(), "--frames", "10"}, home.path());

        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find("--prefs: \"" + (area / "prefs.db").string() + "\" is a symbolic link"),
                  std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find(c.kind), std::string::npos) << run.err;
        // Replacing the link with a fresh file would also leave the outside folder unchanged, so
        // the link itself is checked as well.
        EXPECT_TRUE(fs::is_symlink(area / "prefs.db")) << "the link stays a link";
        EXPECT_EQ(Listing(home.path() / "outside"), before) << "nothing is made or changed where it points";
    }
}

// SQLite opens the journal, -wal and -shm itself: a FIFO there blocked the start in the
// store's integrity check, a link would be written through.
TEST(PrefsTargetTest, ACompanionThatIsNoFileIsRefusedBeforeTheStoreOpens)
{
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        SCOPED_TRACE(suffix);
        TempFolder home;
        const fs::path area = home / "area";
        // An ordinary run makes the data folder, which this test does not create itself, so the
        // FIFO below lies in a folder the game has set up and used.
        ASSERT_EQ(RunGame({"--headless", "--data-dir", area.string(), "--frames", "5"}, home.path()).status, 0);
        const fs::path companion = area / (std::string("prefs.db") + suffix);
        // mkfifo fails on an existing path, so this also requires that the first run left no file
        // of this name behind when it ended.
        ASSERT_EQ(mkfifo(companion.c_str(), 0600), 0);
        const std::vector<std::string> before = Listing(area);

        const GameRun run = RunGame({"--headless", "--data-dir", area.string(), "--frames", "5"}, home.path(),
                                    std::chrono::seconds(20));

        EXPECT_FALSE(run.hung) << "the start waited on the FIFO";
        EXPECT_EQ(run.status, 2) << run.err;
        // The message must name the companion and not prefs.db, so the player knows which file to
        // move. QuotedPath comes from the engine, which keeps the expected quoting in step with
        // it.
        EXPECT_NE(run.err.find("--data-dir: " + QuotedPath(companion) + " is a FIFO"), std::string::npos) << run.err;
        EXPECT_EQ(Listing(area), before);
    }
}

} // namespace
} // namespace bd
