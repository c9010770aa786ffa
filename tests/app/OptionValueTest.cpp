/*
 * Passes number options to the game on its command line and checks which values it takes. A table
 * of malformed or out-of-range values must each end the run with status 2, the option's name and
 * the usage, before any frame is played. A last test holds the other side of the border, with
 * unusual but valid values that must be accepted together.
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
};

class BadOptionValue : public ::testing::TestWithParam<BadValue> {};

TEST_P(BadOptionValue, ExitsTwoWithTheOptionAndTheUsage)
{
    TempFolder home;
    const BadValue& bad = GetParam();
    // The valid --frames 5 comes first, so a bad value of another option that slipped through
    // would still end soon. For the bad --frames rows the second value follows the valid one, and
    // the time limit turns an endless run into a reported hang.
    const GameRun run = RunGame({"--headless", "--frames", "5", bad.option, bad.value}, home.path(),
                                std::chrono::seconds(20));

    EXPECT_FALSE(run.hung) << bad.option << " " << bad.value << " must not start an endless run";
    EXPECT_EQ(run.status, 2) << run.err;
    // The colon and opening quote are part of the search, so a mere mention of the option in the
    // usage text does not count.
    EXPECT_NE(run.err.find(std::string(bad.option) + ": \""), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Usage: barbershop"), std::string::npos) << "the usage follows the reason";
    EXPECT_EQ(run.out.find("headless run over"), std::string::npos);
}

// Cases are named by index because values such as "-5" or "1.5" hold characters that test names
// may not contain.
INSTANTIATE_TEST_SUITE_P(EveryNumberOption, BadOptionValue, ::testing::ValuesIn(kBadValues),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(OptionValueTest, LeadingZerosAreDecimalAndTheWholeSeedRangeIsTaken)
{
    TempFolder home;
    // The seed is 2^64 - 1, the largest unsigned 64-bit value; one more is among the refused rows.
    // The exponent in 1e-1 is fine for a fraction, though --frames refuses 1e3.
    const GameRun run =
        RunGame({"--headless", "--frames", "010", "--seed", "18446744073709551615", "--ads-fill", "1e-1"},
                home.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("(10 frames)"), std::string::npos) << "010 is ten, not octal eight: " << run.out;
}

} // namespace
} // namespace bd
