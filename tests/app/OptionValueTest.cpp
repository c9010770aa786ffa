/*
 * Gives the game option values at or beyond the edge of what it takes, and checks that it refuses
 * them with status 2 and a reason, or reads them as meant. The table of bad values goes through
 * one parameterised test. Single tests cover what needs more than one option or a closer look at
 * the output: a frame count worked out from two values, a screenshot without a window, and typed
 * text that comes back in a message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/GameProcess.h"

namespace bd {
namespace {

using test::GameRun;
using test::RunGame;
using test::TempFolder;

// Option and value are passed as two arguments, so an empty value arrives as an empty argument and
// not as a missing one.
struct BadValue {
    const char* option;
    const char* value;
};

// Each must stop the run at once, with status 2, the option named and the usage shown.
const BadValue kBadValues[] = {
    {"--frames", "0"},          {"--frames", "-5"},         {"--frames", "010x"},
    {"--frames", "0x10"},       {"--frames", "1e3"},        {"--frames", "+7"},
    {"--frames", " 7"},         {"--frames", "100000001"},  {"--frames", "99999999999999999999"},
    {"--seconds", "nan"},       {"--seconds", "inf"},       {"--seconds", "-inf"},
    {"--seconds", "0x1p3"},     {"--seconds", "0"},         {"--seconds", "1e400"},
    {"--fixed-dt", "nan"},      {"--fixed-dt", "NaN"},      {"--fixed-dt", "infinity"},
    {"--fixed-dt", "2"},        {"--ads-fill", "nan"},      {"--ads-fill", "-0.5"},
    {"--ads-fill", "1.01"},     {"--seed", "-1"},           {"--seed", "18446744073709551616"},
    {"--seed", "0x10"},         {"--seed", "1.5"},          {"--size", "0x500"},
    {"--size", "+1280x720"},    {"--size", "1280x720x"},    {"--size", "99999999999x720"},
    // 2,000,000 s at the default 1/60 s is 120 million frames, over --frames' own cap.
    {"--seconds", "2000000"},
    // An empty value would fall back to a default in silence (--data-dir to the user's own folder).
    {"--data-dir", ""},         {"--prefs", ""},            {"--script", ""},
    {"--screenshot", ""},       {"--scene", ""},            {"--size", ""},
};

class BadOptionValue : public ::testing::TestWithParam<BadValue> {};

TEST_P(BadOptionValue, ExitsTwoWithTheOptionAndTheUsage)
{
    TempFolder home;
    const BadValue& bad = GetParam();
    // In the --frames rows the option is given twice, first with a valid 5 and then with the bad
    // value, and the good one must not hide the bad one.
    const GameRun run = RunGame({"--headless", "--frames", "5", bad.option, bad.value}, home.path(),
                                std::chrono::seconds(20));

    EXPECT_FALSE(run.hung) << bad.option << " " << bad.value << " must not start an endless run";
    EXPECT_EQ(run.status, 2) << run.err;
    // The match ends at the opening quote of the echoed value, so it fits all rows whatever their
    // value looks like.
    EXPECT_NE(run.err.find(std::string(bad.option) + ": \""), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Usage: barbershop"), std::string::npos) << "the usage follows the reason";
    EXPECT_EQ(run.out.find("headless run over"), std::string::npos);
}

// Test names may hold letters, digits and underscores, which values such as "-5" or "" do not fit,
// so the row's index is used. A row put in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(EveryNumberOption, BadOptionValue, ::testing::ValuesIn(kBadValues),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// 18446744073709551615 is 2^64 - 1, the largest 64-bit seed; one more is among the refused values
// above. An exponent is fine for a fraction such as 1e-1, though --frames refuses 1e3.
TEST(OptionValueTest, LeadingZerosAreDecimalAndTheWholeSeedRangeIsTaken)
{
    TempFolder home;
    const GameRun run =
        RunGame({"--headless", "--frames", "010", "--seed", "18446744073709551615", "--ads-fill", "1e-1"},
                home.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("(10 frames)"), std::string::npos) << "010 is ten, not octal eight: " << run.out;
}

TEST(OptionValueTest, SecondsAtATinyFrameTimeAreHeldToTheFrameCap)
{
    TempFolder home;
    // 10^7 s at 0.0001 s a frame is 10^11 frames, a thousand times the cap of 10^8. Neither value
    // is refused by itself here; it is the two together that go over.
    const GameRun run = RunGame({"--headless", "--fixed-dt", "0.0001", "--seconds", "1e7"}, home.path(),
                                std::chrono::seconds(20));
    EXPECT_FALSE(run.hung) << "10^11 frames must be refused, not started";
    EXPECT_EQ(run.status, 2) << run.err;
    // The seconds come back written out, not as 1e7. The frame count is matched on its first seven
    // digits, because 0.0001 has no exact binary form and the last digits can differ from a round
    // 10^11.
    EXPECT_NE(run.err.find("--seconds: \"10000000\" at --fixed-dt 0.0001 s is 1000000"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("a run takes at most 100000000"), std::string::npos) << run.err;
}

TEST(OptionValueTest, AScreenshotOfAHeadlessRunIsRefused)
{
    TempFolder home;
    const GameRun run =
        RunGame({"--headless", "--frames", "5", "--screenshot", (home / "x.png").string()}, home.path());
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("--screenshot: a screenshot needs the window"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(home / "x.png"));
}

// What the player typed comes back in messages with its control bytes escaped, so an ESC
// cannot drive the terminal.
TEST(OptionValueTest, EchoedTextHasItsControlBytesEscaped)
{
    TempFolder home;
    // Typed text reaches a message in two ways here: as the name of an unknown option and as the
    // path of a script that was never made. The hex escape in these literals ends at the bracket;
    // a digit or a letter from a to f right after it would be read as part of the same escape.
    const std::vector<std::vector<std::string>> cases = {
        {"--headless", "--bogus\x1b[31m"},
        {"--headless", "--script", (home / "gone\x1b[2J.txt").string()},
    };
    for (const std::vector<std::string>& args : cases) {
        const GameRun run = RunGame(args, home.path(), std::chrono::seconds(20));
        EXPECT_EQ(run.status, 2) << args.back();
        EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << "raw ESC echoed for " << args.back();
        // The doubled backslash makes this look for the visible characters of the escape, so
        // dropping the ESC byte without a trace would fail too.
        EXPECT_NE(run.err.find("\\x1b["), std::string::npos) << run.err;
    }
}

} // namespace
} // namespace bd
