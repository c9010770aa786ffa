/*
 * Runs the built game headless with script files it must refuse, and judges it by exit status,
 * error text and time taken. Each test writes its input into its own temporary folder, passes the
 * path through --script and reads the result from the returned GameRun. Both refusals must end
 * with status 2.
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
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here,
    // so a game that simply opened it would hang.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    const auto started = std::chrono::steady_clock::now();
    const GameRun run = RunGame({"--headless", "--script", fifo.string(), "--frames", "10"}, home.path(),
                                std::chrono::seconds(20));

    EXPECT_FALSE(run.hung);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("--script: \"" + fifo.string() + "\" is a FIFO"), std::string::npos) << run.err;
}

// A script names buttons; a megabyte of name must not come back whole in the message.
TEST(ScriptOptionTest, AHugeButtonNameIsEchoedCut)
{
    TempFolder home;
    const std::filesystem::path script = home / "day.script";
    const std::string name(1000000, 'B');
    test::WriteBytes(script, "at 0.1 press " + name + "\n");

    const GameRun run = RunGame({"--headless", "--script", script.string(), "--frames", "30"}, home.path());

    EXPECT_EQ(run.status, 2) << run.err.substr(0, 500);
    // The message keeps the first 300 bytes of the name and gives the full count.
    EXPECT_NE(run.err.find("press: there is no active button named '" + std::string(300, 'B') +
                           "... (1000000 bytes in all)'"),
              std::string::npos)
        << run.err.substr(0, 500);
    EXPECT_LT(run.err.size(), 2000u);
    EXPECT_EQ(run.err.rfind("barbershop: --script: ", 0), 0u) << "one prefix for every message: " << run.err.substr(0, 80);
}

} // namespace
} // namespace bd
