#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/GameProcess.h"

namespace bd {
namespace {

namespace fs = std::filesystem;
using test::GameRun;
using test::RunGame;
using test::TempFolder;

// A run started on a later scene skips the first loading screen, which is what starts
// analytics; the events it reported must still reach the data folder's file.
TEST(RunEndTest, ARunStartedPastTheFirstLoadingScreenKeepsItsEvents)
{
    TempFolder home;
    const fs::path data = home / "D";
    const GameRun run =
        RunGame({"--headless", "--scene", "MainMenu", "--data-dir", data.string(), "--seconds", "5"}, home.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string events = test::ReadBytes(data / "analytics.ndjson");
    EXPECT_NE(events.find("\"id\":\"screenName:MainMenu_Started\""), std::string::npos) << events;
}

} // namespace
} // namespace bd
