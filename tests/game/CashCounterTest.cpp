#include <gtest/gtest.h>

#include <cmath>

#include "base/PrefKeys.h"
#include "game/day/CashLabel.h"
#include "game/Wallet.h"
#include "platform/engine/GameObject.h"
#include "tests/support/DayTestSupport.h"

namespace bd::test {
namespace {

using CashCounterTest = DayTest;

// The stored total is kept in whole cents, halves to the even cent, in single precision.
struct CentsCase {
    float stored;
    float added;
    float storedAfter;
    const char* shown;
};

const CentsCase kCents[] = {
    {0.0f, 10.005f, 10.0f, "10"},     // halfway: down to the even cent
    {0.0f, 10.015f, 10.02f, "10.02"}, // halfway: up to the even cent
    {0.0f, 0.125f, 0.12f, "0.12"},
    {10.005f, 0.0f, 10.0f, "10"}, // the menu stores plain sums; the shop rounds them on start
    {12.5f, 0.0f, 12.5f, "12.5"},
    {7.0f, 3.0f, 10.0f, "10"},
    {5.5f, -2.25f, 3.25f, "3.25"},  // a purchase
    {0.0f, -0.125f, -0.12f, "-0.12"}, // below zero, halves still to even
    {250.0f, -250.0f, 0.0f, "0"},   // a purchase down to exactly nothing
    {0.004f, -0.008f, 0.0f, "0"},   // rounds to a negative zero, which must not show as "-0"
};

TEST_F(CashCounterTest, TheStoredTotalIsRoundedToWholeCentsHalvesToEven)
{
    OpenRegularDay(1);
    for (const CentsCase& c : kCents) {
        prefs.SetFloat(PrefKeys::Cash, c.stored);
        day->updateCashValue(c.added);
        const float after = prefs.GetFloat(PrefKeys::Cash);
        EXPECT_EQ(after, c.storedAfter) << c.stored << " + " << c.added;
        EXPECT_FALSE(std::signbit(after) && after == 0.0f) << c.stored << " + " << c.added << " stored -0";
        EXPECT_EQ(day->CashText->text, c.shown) << c.stored << " + " << c.added;
    }
}

TEST_F(CashCounterTest, OnlyPositiveAmountsCountAsServedCustomers)
{
    OpenRegularDay(3, 40.0f);
    EXPECT_EQ(day->CashText->text, "40") << "the start shows the stored total";
    day->updateCashValue(12.5f);
    day->updateCashValue(0.0f);
    day->updateCashValue(-20.0f); // a tool variant bought
    day->updateCashValue(7.25f);
    EXPECT_EQ(day->customerCount, 2);
    EXPECT_EQ(day->cashCount, 1975) << "today's takings, in cents";
    EXPECT_EQ(prefs.GetFloat(PrefKeys::Cash), 39.75f);
    EXPECT_EQ(day->CashText->text, "39.75");
}

TEST_F(CashCounterTest, APurchaseDoesNotEndTheDayAndOnlyAPaymentChecksTheQuota)
{
    OpenRegularDay(1, 500.0f);
    Pay(10.0f);
    day->updateCashValue(-100.0f);
    day->CheckEndDay();
    EXPECT_FALSE(day->dayEnded()) << "a purchase is no served customer";
    Pay(10.0f);
    EXPECT_TRUE(day->dayEnded());
    EXPECT_EQ(day->DayEndTotalCash->text, "420$");
}

// The HUD's cash is a view of the wallet: any stored total shows, whoever stored it, and a
// label that goes stops listening, so later payments touch nothing that is gone.
TEST_F(CashCounterTest, TheCashLabelFollowsTheWalletUntilItGoes)
{
    OpenRegularDay(1, 5.0f);
    EXPECT_EQ(day->CashText->text, "5");
    Wallet::Add(250);
    EXPECT_EQ(day->CashText->text, "7.5") << "a total stored past the day controller shows too";
    day->AddCents(-750);
    EXPECT_EQ(day->CashText->text, "0");

    const int listening = Wallet::Changed().listenerCount();
    Destroy(&day->CashText->gameObject());
    day->CashText = nullptr;
    Step();
    EXPECT_EQ(Wallet::Changed().listenerCount(), listening - 1) << "the gone label still listens";
    day->updateCashValue(1.25f);
    EXPECT_EQ(prefs.GetFloat(PrefKeys::Cash), 1.25f);
}

} // namespace
} // namespace bd::test
