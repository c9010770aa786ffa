/*
 * Fixes how a single-precision amount becomes text: plain digits, at most two decimals, no
 * trailing zeros and no exponent.
 */
#include "base/CashFormat.h"

#include <gtest/gtest.h>

#include <limits>

namespace bd {
namespace {

struct CashCase {
    float amount;
    const char* shown;
};

TEST(CashFormat, PlainDigitsWithTheCentsTheAmountHas)
{
    // The expected digits are those of the float, not of the literal: 1e12f holds exactly
    // 999999995904. -0.0 and -0.004 both end at zero and must lose their sign, while -12.5 keeps
    // it.
    const CashCase cases[] = {
        {0.0f, "0"},
        {-0.0f, "0"},
        {100.0f, "100"},
        {12.5f, "12.5"},
        {0.1f, "0.1"},
        {19.99f, "19.99"},
        {30.10f, "30.1"},
        {999999.0f, "999999"},
        // From ten million on the old menu wrote "1e+07" and "1.234568e+07".
        {10000000.0f, "10000000"},
        {12345678.0f, "12345678"},
        {123456.79f, "123456.79"},
        {1234567.9f, "1234567.9"},
        {1e12f, "999999995904"},
        {3e38f, "300000000549775575777803994281145270272"},
        // Finer than a cent rounds to the cent, never shows a third decimal.
        {2.004f, "2"},
        {2.006f, "2.01"},
        {0.004f, "0"},
        {-0.004f, "0"},
        {-12.5f, "-12.5"},
    };
    for (const CashCase& c : cases) {
        EXPECT_EQ(FormatCash(c.amount), c.shown) << "amount " << c.amount;
    }
}

TEST(CashFormat, EndOfDayFormPutsTheDollarRightAfter)
{
    EXPECT_EQ(FormatCashWithDollar(60.0f), "60$");
    EXPECT_EQ(FormatCashWithDollar(12.25f), "12.25$");
    EXPECT_EQ(FormatCashWithDollar(20000000.0f), "20000000$");
}

TEST(CashFormat, DamagedAmountsAreShownNotHidden)
{
    // Not-a-number and the infinities have no digits to round, so they come out as words, and the
    // negative infinity keeps its sign.
    EXPECT_EQ(FormatCash(std::numeric_limits<float>::quiet_NaN()), "nan");
    EXPECT_EQ(FormatCash(std::numeric_limits<float>::infinity()), "inf");
    EXPECT_EQ(FormatCash(-std::numeric_limits<float>::infinity()), "-inf");
}

} // namespace
} // namespace bd
