/*
 * Puts something other than a regular file where the preference store belongs and checks that the
 * game refuses it and leaves it alone. Each kind of target is tried twice, named directly by
 * --prefs and found as prefs.db inside a --data-dir folder. The folder is listed after the target
 * is made and again after the run, so a difference can only come from the run. A symlink to a file
 * is the exception and must work.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

class PrefsTarget : public ::testing::TestWithParam<NotRegularTarget> {};

TEST_P(PrefsTarget, IsRefusedWithExitTwoAndLeftExactlyAsItWas)
{
    const NotRegularTarget& target = GetParam();
    TempFolder home;
    const fs::path area = home / "area";
    fs::create_directory(area);
    const fs::path prefs = area / "prefs.db";
    if (!target.make(prefs)) {
        GTEST_SKIP() << "cannot make a " << target.name << " here (a device node needs root)";
    }
    const std::vector<std::string> before = Listing(area);

    const GameRun run = RunGame({"--headless", "--prefs", prefs.string(), "--frames", "10"}, home.path());

    // Opening some kinds can block, for example a FIFO with nobody at its other end, so a run that
    // hangs is told apart from one that fails.
    EXPECT_FALSE(run.hung) << "the start must not wait on what it finds";
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("--prefs: \"" + prefs.string() + "\" " + target.kind), std::string::npos) << run.err;
    // A file left beside the target shows up as an extra entry.
    EXPECT_EQ(Listing(area), before) << "nothing beside or inside the target may change";
    EXPECT_EQ(run.out.find("headless run over"), std::string::npos) << "the run must not start";
}

TEST_P(PrefsTarget, InANamedDataFolderIsRefusedTheSameWay)
{
    const NotRegularTarget& target = GetParam();
    TempFolder home;
    const fs::path area = home / "area";
    fs::create_directory(area);
    if (!target.make(area / "prefs.db")) {
        GTEST_SKIP() << "cannot make a " << target.name << " here (a device node needs root)";
    }
    const std::vector<std::string> before = Listing(area);

    // Only the folder is named here; the game itself looks for prefs.db inside it.
    const GameRun run = RunGame({"--headless", "--data-dir", area.string(), "--frames", "10"}, home.path());

    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find(target.kind), std::string::npos) << run.err;
    EXPECT_EQ(Listing(area), before);
}

INSTANTIATE_TEST_SUITE_P(NotARegularFile, PrefsTarget, ::testing::ValuesIn(test::kNotRegularTargets),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrefsTargetTest, ASymlinkToAFileIsFollowedAndTheLinkKept)
{
    TempFolder home;
    const fs::path area = home / "area";
    fs::create_directory(area);
    // The link's target is relative, so it resolves beside the link, to area/real.db. That file
    // does not exist yet, so the link dangles when the run starts.
    fs::create_symlink("real.db", area / "prefs.db");

    const GameRun run = RunGame({"--headless", "--prefs", (area / "prefs.db").string(), "--frames", "10"}, home.path());

    EXPECT_EQ(run.status, 0) << run.err;
    // is_symlink looks at the link itself, while is_regular_file follows links, so the file is
    // checked under its own name.
    EXPECT_TRUE(fs::is_symlink(area / "prefs.db")) << "the link stays a link";
    EXPECT_TRUE(fs::is_regular_file(area / "real.db")) << "the store is made where the link points";
}

} // namespace
} // namespace bd
