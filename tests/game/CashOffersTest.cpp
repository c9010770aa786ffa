/*
 * Plays the day controller's rewarded offers and its interstitial countdown against the simulated
 * ad network. A test opens a day, waits for ads to load, forces an outcome where the result
 * matters, starts the ad through the controller and runs frames until it ends, because cash and
 * counts change only then. The results are read back from the stored prefs, the popups, the
 * analytics log and the network's own list of calls. The fill rate, the offline switch and the
 * forced outcome are set beforehand, since each affects only what the network does afterwards.
 */
#include <gtest/gtest.h>

#include "base/PrefKeys.h"
#include "base/UiNames.h"
#include "game/grooming/WorkingAreaController.h"
#include "tests/support/DayTestSupport.h"

namespace bd::test {
namespace {

// The rewarded offers against the simulated network: ads load a second after the
// gateway starts, so each test first lets them load.
class CashOffersTest : public DayTest {
protected:
    // The two seconds outlast the one-second load. A test that wants no ad at all must lower the
    // fill rate before calling this.
    void OpenLoaded(int dayNumber)
    {
        OpenRegularDay(dayNumber);
        day->closeDailyObjective();
        Run(2.0);
    }
    // Runs until the rewarded ad now showing has ended.
    void FinishAd()
    {
        // The sixty seconds only bound the wait. The extra frame lets anything left for the frame
        // after the ad run before the checks.
        RunUntil([] { return !Ads::simulatedNetwork().isShowingFullscreen(); }, 60.0);
        Step();
    }
    // Matches by prefix, so whatever follows the verb in a recorded call does not matter. The list
    // grows until clearCalls, so a count covers the whole test unless it was cleared.
    int AdCalls(std::string_view prefix) const
    {
        int n = 0;
        for (const std::string& call : Ads::simulatedNetwork().calls()) {
            n += call.starts_with(prefix) ? 1 : 0;
        }
        return n;
    }
};

TEST_F(CashOffersTest, TheInDayBonusCountsAsAServedCustomerAndTheDayEndsAtTheNextPayment)
{
    OpenLoaded(1); // quota 2
    Pay(10.0f);
    day->ShowWatchAdCashPopup();
    EXPECT_TRUE(Shown(day->WatchAdCash));
    EXPECT_TRUE(Ads::simulatedNetwork().mrecState().shown);
    EXPECT_TRUE(LogHas("design GamePlay:WatchAd_Cash_Open"));

    // The outcome has to be forced before the ad is started, as it applies to the next one shown.
    Ads::simulatedNetwork().ForceNextOutcome(AdOutcome::WatchedToEnd);
    day->YesWatchAdCash();
    EXPECT_TRUE(LogHas("ad Show RewardedVideo GamePlay Cash"));
    FinishAd();
    EXPECT_TRUE(LogHas("ad RewardReceived RewardedVideo GamePlay Cash"));
    // 10 from the payment plus a bonus of 100.
    EXPECT_EQ(prefs.GetFloat(PrefKeys::Cash), 110.0f);
    EXPECT_EQ(day->CashText->text, "110");
    EXPECT_EQ(day->customerCount, 2);
    EXPECT_FALSE(Shown(day->WatchAdCash));
    EXPECT_TRUE(Shown(day->gotCashPopup));
    EXPECT_FALSE(day->dayEnded()) << "only a finished payment checks the quota";

    day->CloseExtraPopup();
    EXPECT_FALSE(Shown(day->gotCashPopup));
    EXPECT_FALSE(Ads::simulatedNetwork().mrecState().shown);
    Pay(10.0f);
    EXPECT_TRUE(day->dayEnded());
    // One more than the quota of 2: payment, bonus, payment. The earnings are 10 + 100 + 10 = 120.
    EXPECT_EQ(day->DayEndCustomer->text, "3");
    EXPECT_EQ(day->DayEndCash->text, "120$");
}

TEST_F(CashOffersTest, WithoutNetworkTheOfferShowsNoInternetAndAsksNoAd)
{
    OpenLoaded(2);
    day->ShowWatchAdCashPopup();
    // Going offline only after the ads have loaded shows that the missing connection alone refuses
    // the offer.
    Device::SetSimulatedOffline(true);
    // Drops the calls made while loading, so the count below covers only the accepted offer.
    Ads::simulatedNetwork().clearCalls();
    day->YesWatchAdCash();
    EXPECT_TRUE(Shown(day->NoInternetPopup));
    EXPECT_TRUE(LogHas("ad FailedShow RewardedVideo GamePlay Cash"));
    EXPECT_FALSE(LogHas("ad Show RewardedVideo GamePlay Cash"));
    EXPECT_EQ(AdCalls("show rewarded"), 0);
    EXPECT_EQ(prefs.GetFloat(PrefKeys::Cash), 0.0f);
}

TEST_F(CashOffersTest, NoAdLoadedShowsNotAvailableAndKeepsTheOfferOpen)
{
    // Has to come before OpenLoaded, because loading begins as the day opens and an ad already
    // loaded would still be shown.
    Ads::simulatedNetwork().setDefaultFillRate(0.0f);
    OpenLoaded(2);
    day->ShowWatchAdCashPopup();
    day->YesWatchAdCash();
    EXPECT_TRUE(Shown(day->AdNotAvailblePopup));
    EXPECT_TRUE(Shown(day->WatchAdCash));
    EXPECT_TRUE(LogHas("ad FailedShow RewardedVideo GamePlay Cash"));
    EXPECT_EQ(day->customerCount, 0);
}

TEST_F(CashOffersTest, DecliningAndClosingHideTheOfferAndTheSkipPopup)
{
    OpenLoaded(2);
    // The skip popup belongs to the working area and not to the day, so one is built by hand to
    // show that closing reaches it too.
    GameObject& area = engine->activeScene().CreateGameObject("WorkingArea");
    auto* working = area.AddComponent<WorkingAreaController>();
    GameObject& skip = engine->activeScene().CreateGameObject(UiNames::SkipCustomerPopup);
    working->SkipCustomerPopup = &skip;

    day->ShowWatchAdCashPopup();
    day->NoWatchAdCash();
    EXPECT_FALSE(Shown(day->WatchAdCash));
    EXPECT_FALSE(Ads::simulatedNetwork().mrecState().shown);
    EXPECT_TRUE(LogHas("design GamePlay:WatchAd_Cash_Closed"));

    // All four are forced open at once, so each check below proves a popup was really hidden and
    // not merely never shown.
    for (GameObject* popup : {day->WatchAdCash, day->NoInternetPopup, day->AdNotAvailblePopup, day->gotCashPopup}) {
        popup->SetActive(true);
    }
    day->CloseExtraPopup();
    for (GameObject* popup : {day->WatchAdCash, day->NoInternetPopup, day->AdNotAvailblePopup, day->gotCashPopup, &skip}) {
        EXPECT_FALSE(Shown(popup)) << popup->name();
    }
}

TEST_F(CashOffersTest, DoublingAddsTheDaysEarningsOnceAndLocksTheButton)
{
    OpenLoaded(1);
    // With 70 already saved, the total and the day's earnings differ: 10 + 20 = 30 earned, 70 + 30
    // = 100 in all.
    prefs.SetFloat(PrefKeys::Cash, 70.0f);
    Pay(10.0f);
    Pay(20.0f);
    ASSERT_TRUE(day->dayEnded());
    EXPECT_EQ(day->DayEndCash->text, "30$");
    EXPECT_EQ(day->DayEndTotalCash->text, "100$");

    Ads::simulatedNetwork().ForceNextOutcome(AdOutcome::WatchedToEnd);
    ASSERT_TRUE(day->watchAdButton->Press());
    EXPECT_TRUE(LogHas("ad Show RewardedVideo GamePlay 2xCash"));
    FinishAd();
    EXPECT_TRUE(LogHas("ad RewardReceived RewardedVideo GamePlay 2xCash"));
    // Only the day's 30 is added again, giving 100 + 30 = 130; doubling the whole balance would
    // give 200.
    EXPECT_EQ(prefs.GetFloat(PrefKeys::Cash), 130.0f);
    EXPECT_EQ(day->DayEndCash->text, "60$");
    EXPECT_EQ(day->DayEndTotalCash->text, "130$");
    EXPECT_EQ(day->customerCount, 3) << "the doubling counts like any positive amount";
    EXPECT_FALSE(day->watchAdButton->interactable);
    EXPECT_FALSE(day->watchAdButton->Press()) << "the doubling is earned once a day";
}

TEST_F(CashOffersTest, AFailedDoublingLeavesTheButtonForAnotherTry)
{
    OpenLoaded(1);
    day->SetEndDay();
    // The ad loaded by OpenLoaded is still there to fail on display, while the zero fill rate
    // leaves later requests without an ad.
    Ads::simulatedNetwork().setDefaultFillRate(0.0f);
    Ads::simulatedNetwork().ForceNextOutcome(AdOutcome::DisplayFailed);
    ASSERT_TRUE(day->watchAdButton->Press());
    FinishAd();
    EXPECT_TRUE(Shown(day->AdNotAvailblePopup));
    EXPECT_TRUE(LogHas("ad FailedShow RewardedVideo GamePlay 2xCash"));
    EXPECT_TRUE(day->watchAdButton->interactable);

    // The first failure logged the same line, so without clearing it the check below would pass
    // whatever the second press did.
    analytics.Clear();
    Device::SetSimulatedOffline(true);
    EXPECT_TRUE(day->watchAdButton->Press());
    EXPECT_TRUE(Shown(day->NoInternetPopup));
    EXPECT_TRUE(LogHas("ad FailedShow RewardedVideo GamePlay 2xCash"));
    EXPECT_FALSE(LogHas("ad Show RewardedVideo GamePlay 2xCash"));
}

TEST_F(CashOffersTest, AnAdEndingAfterTheShopIsLeftRewardsNobody)
{
    OpenLoaded(2);
    engine->RegisterScene("Elsewhere", -1, [](Scene&) {});
    Ads::simulatedNetwork().ForceNextOutcome(AdOutcome::WatchedToEnd);
    day->YesWatchAdCash();
    // Without a running ad the unchanged cash at the end would prove nothing.
    ASSERT_TRUE(Ads::simulatedNetwork().isShowingFullscreen());
    ASSERT_TRUE(engine->LoadNow("Elsewhere"));
    FinishAd();
    EXPECT_EQ(prefs.GetFloat(PrefKeys::Cash), 0.0f) << "the controller is gone with its scene";
}

TEST_F(CashOffersTest, ASkipAdEndingAfterTheShopIsLeftSkipsNobody)
{
    OpenLoaded(2);
    GameObject& area = engine->activeScene().CreateGameObject("WorkingArea");
    auto* working = area.AddComponent<WorkingAreaController>();
    engine->RegisterScene("Elsewhere", -1, [](Scene&) {});
    Ads::simulatedNetwork().ForceNextOutcome(AdOutcome::WatchedToEnd);
    working->SkipYesRewarded();
    ASSERT_TRUE(Ads::simulatedNetwork().isShowingFullscreen());
    ASSERT_TRUE(engine->LoadNow("Elsewhere"));
    FinishAd(); // the working area it would call is freed with its scene
    // Leaves time for a delayed callback to show itself after the ad has closed.
    Run(0.5);
    EXPECT_FALSE(LogHas("ad RewardReceived RewardedVideo GamePlay SkipCharacter"));
}

// The "Ad in 5" countdown runs on real time.
class AdCountdownTest : public CashOffersTest {};

TEST_F(AdCountdownTest, CountsDownOnRealTimeWhilePausedThenAsksForTheInterstitial)
{
    OpenLoaded(2);
    // An interstitial must have been asked for already, or the show call expected at the end could
    // be absent for want of an ad.
    ASSERT_GT(AdCalls("load interstitial"), 0);
    // At scale zero a countdown on game time would stay at 5 for ever.
    Time::SetTimeScale(0.0f); // the settings panel is open
    day->CallAdComing();
    EXPECT_TRUE(Shown(day->AdComingPopup));
    EXPECT_EQ(day->adComingText->text, "Ad in 5");
    const char* expected[] = {"Ad in 4", "Ad in 3", "Ad in 2", "Ad in 1"};
    for (const char* text : expected) {
        Run(1.0);
        EXPECT_EQ(day->adComingText->text, text);
        EXPECT_TRUE(Shown(day->AdComingPopup));
    }
    EXPECT_EQ(AdCalls("show interstitial"), 0);
    Run(1.0);
    EXPECT_FALSE(Shown(day->AdComingPopup));
    // The flag is what turns away a second request, so it must drop here for a later one to be
    // accepted.
    EXPECT_FALSE(day->alreadyCalled);
    EXPECT_EQ(AdCalls("show interstitial"), 1);
}

TEST_F(AdCountdownTest, ASecondRequestDuringTheCountdownIsIgnoredAndALaterOneStartsAfresh)
{
    OpenLoaded(2);
    day->CallAdComing();
    // After 2.5 seconds the text has gone from 5 to 4 to 3. Another 2.6 make 5.1, just past the
    // end, whereas a restarted countdown would still be showing.
    Run(2.5);
    day->CallAdComing();
    EXPECT_EQ(day->adComingText->text, "Ad in 3") << "not restarted";
    Run(2.6);
    EXPECT_FALSE(Shown(day->AdComingPopup)) << "ended five seconds after the first request";
    EXPECT_EQ(AdCalls("show interstitial"), 1);

    FinishAd();
    day->CallAdComing();
    EXPECT_TRUE(Shown(day->AdComingPopup));
    EXPECT_EQ(day->adComingText->text, "Ad in 5");
    EXPECT_EQ(day->counterForAd, 5);
}

} // namespace
} // namespace bd::test
