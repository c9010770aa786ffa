#include <gtest/gtest.h>

#include <string>

#include "tests/support/GameProcess.h"

namespace bd {
namespace {

using test::GameRun;
using test::RunGame;
using test::TempFolder;

// A headless run with --profile ends with its frame times, its start and its memory,
// so the figures can be read without a window.
TEST(ProfileOptionTest, AHeadlessRunPrintsFrameTimesStartAndPeakMemory)
{
    TempFolder home;
    const GameRun run = RunGame({"--headless", "--profile", "--frames", "90", "--data-dir", (home / "D").string()},
                                home.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("profile: 90 frames, CPU per frame "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(" ms median, "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(" ms p99, "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("worst after the first second"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("profile: start to first frame "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("profile: peak resident memory "), std::string::npos) << run.err;
}

TEST(ProfileOptionTest, WithoutTheOptionNothingIsPrinted)
{
    TempFolder home;
    const GameRun run = RunGame({"--headless", "--frames", "5", "--data-dir", (home / "D").string()}, home.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("profile:"), std::string::npos) << run.err;
}

} // namespace
} // namespace bd
