/*
 * Checks that register amounts held as floats are shown, summed and compared by whole cents, so
 * that float error does not show.
 */
#include <gtest/gtest.h>

#include "game/register/RegisterAmounts.h"

namespace bd::test {
namespace {

TEST(RegisterAmountsTest, AmountsShowTwoDecimalsAndADollar)
{
    EXPECT_EQ(FormatRegisterAmount(25.0f), "25.00$");
    EXPECT_EQ(FormatRegisterAmount(48.47f), "48.47$");
    EXPECT_EQ(FormatRegisterAmount(0.0f), "0.00$");
    EXPECT_EQ(FormatRegisterAmount(63.47f - 15.0f), "48.47$") << "a float difference still shows its cents";
    EXPECT_EQ(FormatRegisterAmount(-0.001f), "0.00$") << "no negative zero";
}

TEST(RegisterAmountsTest, SumsOfCoinsComeToWholeCents)
{
    float counted = 0.0f;
    for (float coin : {20.0f, 20.0f, 5.0f, 1.0f, 1.0f, 1.0f, 0.25f, 0.1f, 0.1f, 0.01f, 0.01f}) {
        // Rounding the coin and the running sum at each step keeps small float errors from adding
        // up; the coins come to 48.47, or 4847 cents.
        counted = RoundToCents(counted + RoundToCents(coin));
    }
    EXPECT_EQ(WholeCents(counted), 4847);
    EXPECT_EQ(WholeCents(RoundToCents(63.47f - 15.0f)), 4847);
}

// A match needs digits with at most one point and two decimals, worth the same cents: "12.5" is
// 1250, "12.05" only 1205.
struct CardCase {
    const char* typed;
    float due;
    bool accepted;
};

// The terminal shows "25.00$": whatever the player types for that amount is the same cents.
const CardCase kCardCases[] = {
    {"25", 25.0f, true},     {"25.", 25.0f, true},    {"25.0", 25.0f, true},  {"25.00", 25.0f, true},
    {"025", 25.0f, true},    {"25.01", 25.0f, false}, {"2.5", 25.0f, false},  {"250", 25.0f, false},
    {"25.000", 25.0f, false}, // three decimals are never an amount of cash
    {"", 25.0f, false},      {".", 0.0f, false},      {"0$", 0.0f, false},    {"2..5", 25.0f, false},
    {"12.5", 12.5f, true},   {"12.50", 12.5f, true},  {"12.05", 12.5f, false}, {"7.25", 7.25f, true},
    {".5", 0.5f, true},      {"0", 0.0f, true},
};

// The malformed "." and "0$" are paired with 0 due, so a parser that read them as zero would
// accept them and fail here.
TEST(RegisterAmountsTest, ACardAmountMatchesInEveryFormWorthTheSameCents)
{
    for (const CardCase& c : kCardCases) {
        EXPECT_EQ(CardAmountMatches(c.typed, c.due), c.accepted) << '"' << c.typed << "\" for " << c.due;
    }
}

} // namespace
} // namespace bd::test
