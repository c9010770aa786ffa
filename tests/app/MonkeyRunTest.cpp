/*
 * Runs the game with --monkey, once to the end with a fixed seed and once for each option it must
 * refuse to be combined with.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/support/GameProcess.h"

namespace bd {
namespace {

using test::GameRun;
using test::RunGame;
using test::TempFolder;

TEST(MonkeyRunTest, PlaysTheAskedFramesThroughTheScenesAndEndsWithEveryInvariantHeld)
{
    TempFolder home;
    // The seed is fixed so that a failure can be run again with the same input; the longer time
    // limit leaves room for 6000 frames.
    const GameRun run = RunGame({"--headless", "--monkey", "--seed", "4", "--frames", "6000", "--data-dir",
                                 (home / "D").string()},
                                home.path(), std::chrono::seconds(120));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("monkey: 6000 frames"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("every invariant held"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("MainMenu"), std::string::npos) << "the monkey should get past the splash: " << run.out;
}

TEST(MonkeyRunTest, DoesNotMixWithAScriptOrTheBot)
{
    TempFolder home;
    for (const char* other : {"--autoplay", "--script=x.txt"}) {
        const GameRun run = RunGame({"--headless", "--monkey", other, "--frames", "10"}, home.path());
        EXPECT_EQ(run.status, 2) << other << ": " << run.err;
        // Status 2 alone could have another cause, such as the script file x.txt, which this test
        // never creates, so the message must name --monkey as well.
        EXPECT_NE(run.err.find("--monkey"), std::string::npos) << run.err;
    }
}

} // namespace
} // namespace bd
