/*
 * Checks that a FIFO given as --script is refused at the start, since opening one for reading with
 * no writer would block.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <string>

#include "tests/support/GameProcess.h"

namespace bd {
namespace {

using test::GameRun;
using test::RunGame;
using test::TempFolder;

TEST(ScriptOptionTest, AFifoStopsTheStartAtOnceWithStatusTwo)
{
    TempFolder home;
    const std::filesystem::path fifo = home / "day.script";
    // The owner may read it, so a refusal comes from the kind of file and not from its
    // permissions.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    const auto started = std::chrono::steady_clock::now();
    const GameRun run = RunGame({"--headless", "--script", fifo.string(), "--frames", "10"}, home.path(),
                                std::chrono::seconds(20));

    EXPECT_FALSE(run.hung);
    // Stricter than the time limit: a run that waits a while and then gives up fails here though
    // it did not hang.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("--script: \"" + fifo.string() + "\" is a FIFO"), std::string::npos) << run.err;
}

} // namespace
} // namespace bd
