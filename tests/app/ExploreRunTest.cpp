/*
 * Runs the game's --explore mode as a child process and checks its report, its exit status and the
 * files it keeps. The first test forces dead ends, then hands the store and script kept for one of
 * them to an ordinary headless run. The others check the summary of a single exploration and the
 * refusal to combine the mode with other ways of driving the game.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/GameProcess.h"

namespace bd {
namespace {

using test::GameRun;
using test::RunGame;
using test::TempFolder;

// Two days cannot be played in 20 s of game time: every exploration is a dead end, which
// shows how one is told and kept.
TEST(ExploreRunTest, ADeadEndIsToldWithItsStoreWhereTheBotStoodAndAStretchThatReplays)
{
    TempFolder home;
    const std::filesystem::path kept = home / "kept";
    // Explorations take consecutive seeds from the given one, so 2 from seed 40 are seeds 40 and
    // 41, and both must be reported.
    const GameRun run = RunGame({"--explore", "2", "--seed", "40", "--seconds", "20", "--data-dir", kept.string()},
                                home.path(), std::chrono::seconds(120));
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_NE(run.out.find("explore: 2 explorations from seed 40, 2 dead ends"), std::string::npos) << run.out;
    for (const char* says : {"dead end at seed 40", "dead end at seed 41", "store: \"Day\" ", "where: the bot finished 0 of 2 days",
                             "replay: barbershop --headless --explore 1 --seed 40"}) {
        EXPECT_NE(run.out.find(says), std::string::npos) << says << " in:\n" << run.out;
    }
    const std::filesystem::path seed = kept / "seed-40";
    // The replay below needs both files, so a missing one ends the test here.
    ASSERT_TRUE(std::filesystem::exists(seed / "store.db")) << run.out;
    ASSERT_TRUE(std::filesystem::exists(seed / "stretch.txt")) << run.out;

    // The stretch is a script a player's run replays to its end from the kept store.
    std::filesystem::copy_file(seed / "store.db", home / "replay.db");
    // The replay opens the copy, so the kept store is not the one it writes to. It uses seed 40,
    // the seed of the exploration that left the script.
    const GameRun replay = RunGame({"--headless", "--prefs", (home / "replay.db").string(), "--script",
                                    (seed / "stretch.txt").string(), "--seed", "40", "--seconds", "62"},
                                   home.path(), std::chrono::seconds(120));
    EXPECT_EQ(replay.status, 0) << replay.err;
}

// Checks the report and not the status, so the test holds whether or not this exploration ends in
// a dead end.
TEST(ExploreRunTest, ExploresFromSeededStartsAndSaysHowLongItTook)
{
    TempFolder home;
    const GameRun run = RunGame({"--explore", "1", "--seed", "9", "--seconds", "30", "--data-dir", (home / "k").string()},
                                home.path(), std::chrono::seconds(120));
    EXPECT_NE(run.out.find("explore: 1 explorations from seed 9"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(" s\n"), std::string::npos) << run.out;
}

TEST(ExploreRunTest, DoesNotMixWithAScriptOrTheBot)
{
    TempFolder home;
    // They are tried one at a time beside --explore, so either alone must be enough for the
    // refusal. The second also passes its value in the same argument, after an equals sign.
    for (const char* other : {"--autoplay", "--script=x.txt"}) {
        const GameRun run = RunGame({"--explore", "1", other}, home.path());
        EXPECT_EQ(run.status, 2) << other << ": " << run.err;
        EXPECT_NE(run.err.find("--explore"), std::string::npos) << run.err;
    }
}

} // namespace
} // namespace bd
