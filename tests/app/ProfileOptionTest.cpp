#include <gtest/gtest.h>

#include <regex>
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

// Each finished autoplay day prints one line in the form scripts/soak reads: its frames,
// their median and worst CPU time, and the resident memory.
TEST(ProfileOptionTest, AnAutoplayDayPrintsItsFramesTimesAndResidentMemory)
{
    TempFolder home;
    const GameRun run = RunGame(
        {"--headless", "--autoplay", "--profile", "--days", "1", "--data-dir", (home / "D").string()}, home.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string all = run.out + run.err;
    std::smatch day;
    ASSERT_TRUE(std::regex_search(all, day,
                                  std::regex(R"(profile: day 1: (\d+) frames, CPU per frame ([\d.]+) ms median, ([\d.]+) ms )"
                                             R"(worst, resident memory ([\d.]+) MB \(([\d.]+) MB of it the profile's frame list\))")))
        << all;
    EXPECT_GT(std::stol(day[1]), 60);
    EXPECT_LE(std::stod(day[2]), std::stod(day[3])) << "the median is no worse than the worst";
    EXPECT_GT(std::stod(day[4]), std::stod(day[5]));
}

// The slowest frames after the first second are listed, slowest first, each naming what
// took its time (the engine's hooks by name, components by type), so a hitch can be traced.
TEST(ProfileOptionTest, TheSlowestSettledFramesNameWhatRanInThem)
{
    TempFolder home;
    const GameRun run = RunGame({"--headless", "--profile", "--scene", "Shop", "--seconds", "3", "--data-dir",
                                 (home / "D").string()},
                                home.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const std::regex line(R"(profile: slow frame (\d+): ([\d.]+) ms at ([\d.]+) s \(frame \d+\), \d+ objects made; )"
                          R"(the most \(inclusive\):(.*))");
    int count = 0;
    double previous = 1e9;
    bool namedEngine = false;
    for (auto it = std::sregex_iterator(run.err.begin(), run.err.end(), line); it != std::sregex_iterator(); ++it) {
        const std::smatch& frame = *it;
        ++count;
        EXPECT_EQ(std::stoi(frame[1]), count);
        EXPECT_LE(std::stod(frame[2]), previous) << "slowest first";
        previous = std::stod(frame[2]);
        EXPECT_GT(std::stod(frame[3]), 1.0) << "only frames after the first second";
        EXPECT_NE(frame[4].str().find(" ms (x"), std::string::npos) << "names what ran: " << frame[0];
        for (const char* part : {"FixedStep physics", "Update (all)", "Update animation"}) {
            namedEngine = namedEngine || frame[4].str().find(part) != std::string::npos;
        }
    }
    EXPECT_EQ(count, 10) << run.err;
    EXPECT_NE(run.err.find(" ms worst after the first second apart from 0 scene switches"), std::string::npos) << run.err;
    EXPECT_TRUE(namedEngine) << "the engine's steps are named in the slow frames: " << run.err;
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
