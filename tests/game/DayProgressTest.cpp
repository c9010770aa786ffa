/*
 * Plays whole shop days through the DayTest fixture and checks the popups, the analytics log, the
 * sounds and haptics, and the saved progress. A day takes its starting state from the preferences,
 * so they are written before the scene is opened. It then ends either when a payment fills the
 * quota or when SetEndDay is called, and both routes must save progress just once. The last test
 * covers leaving the finished day for another scene.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/PrefKeys.h"
#include "tests/support/DayTestSupport.h"

namespace bd::test {
namespace {

using DayProgressTest = DayTest;

// One day from its start to its end through the register: what the HUD and the popups
// show, what analytics hears and what the store keeps afterwards.
struct DayCase {
    // Labels the row in failure messages through SCOPED_TRACE.
    const char* name;
    int tutorial; // "Tutorial" before the day
    int day;      // "Day" before the day
    int quota;
    const char* dayText;
    // Also the expected state of the day popup, the completed flag and the mrec ad at the start,
    // since all four go together.
    bool objectivePopup;
    const char* levelStart;
    const char* levelComplete;
    // Expected on each regular day in the table, not just the first one after the tutorial.
    bool tutorialCompletedEvent;
    int dayAfter;
};

// In the regular rows the quota is twice the day number. The tutorial row shares day 1's quota and
// number but reports as Day_0 and leaves "Day" at 1, so the first regular day is still to come.
const DayCase kDays[] = {
    {"tutorial", 0, 1, 2, "1", false, "Day_0", "Day_0", false, 1},
    {"day 1", 1, 1, 2, "1", true, "Day_1", "Day_1", true, 2},
    {"day 3", 1, 3, 6, "3", true, "Day_3", "Day_3", true, 4},
    {"day 4", 1, 4, 8, "4", true, "Day_4", "Day_4", true, 5},
};

TEST_F(DayProgressTest, EachDayStartsWithItsQuotaAndEndsAtItsLastPayment)
{
    for (const DayCase& c : kDays) {
        SCOPED_TRACE(c.name);
        // All rows run in one fixture, so the logs are emptied for each. Otherwise front() would
        // still show the first row's entry and the completion sound would be counted once per row
        // played so far.
        analytics.Clear();
        sounds.clear();
        prefs.SetInt(PrefKeys::Tutorial, c.tutorial);
        prefs.SetInt(PrefKeys::Day, c.day);
        // Starting from no cash makes the total at the day's end equal to the day's own takings.
        prefs.SetFloat(PrefKeys::Cash, 0.0f);
        Open();

        EXPECT_EQ(day->customerToServe, c.quota);
        // The tutorial's guide ends its day after one customer, and the HUD says so.
        EXPECT_EQ(day->ObjectiveText->text, std::to_string(c.tutorial == 1 ? c.quota : 1));
        EXPECT_EQ(day->DayText->text, c.dayText);
        EXPECT_EQ(Shown(day->ObjectivePopup), c.objectivePopup);
        EXPECT_EQ(Shown(day->DayPopup), c.objectivePopup);
        EXPECT_EQ(day->isDayCompleted, c.objectivePopup) << "the objective popup counts as a day popup";
        EXPECT_EQ(Ads::simulatedNetwork().mrecState().shown, c.objectivePopup);
        ASSERT_GE(analytics.log().size(), 2u);
        EXPECT_EQ(analytics.log().front(), "design screenName:GamePlay_Started") << "the first thing the day reports";
        EXPECT_EQ(LogCount(std::string("progression Start GamePlay ") + c.levelStart), 1);
        EXPECT_TRUE(Ads::simulatedNetwork().bannerState().shown);

        if (c.objectivePopup) {
            day->closeDailyObjective();
            EXPECT_FALSE(Shown(day->ObjectivePopup));
            EXPECT_TRUE(Shown(day->DayPopup)) << "closing the objective leaves the day popup";
            // The flag was true only while the objective was open; it must drop here so that its
            // return at the last payment means the day has ended.
            EXPECT_FALSE(day->isDayCompleted);
            EXPECT_FALSE(Ads::simulatedNetwork().mrecState().shown);
        }

        // Starting at 1 makes one payment fewer than the quota: one for a quota of 2, seven for a
        // quota of 8. The next Pay is the one that ends the day.
        for (int served = 1; served < c.quota; ++served) {
            Pay(10.0f);
        }
        EXPECT_FALSE(day->dayEnded()) << "one customer short of the quota";
        EXPECT_EQ(prefs.GetInt(PrefKeys::Day), c.day);
        EXPECT_FALSE(LogHas(std::string("progression Complete GamePlay ") + c.levelComplete));
        Pay(10.0f);

        EXPECT_TRUE(Shown(day->DayEndPopup));
        EXPECT_TRUE(day->isDayCompleted);
        EXPECT_EQ(day->DayEndCustomer->text, std::to_string(c.quota));
        // On day 3, six payments of 10 give "60$" here and in the total.
        EXPECT_EQ(day->DayEndCash->text, std::to_string(10 * c.quota) + "$");
        EXPECT_EQ(day->DayEndTotalCash->text, std::to_string(10 * c.quota) + "$");
        EXPECT_EQ(LogCount(std::string("progression Complete GamePlay ") + c.levelComplete), 1);
        EXPECT_EQ(LogHas("design Gameplay:TutorialCompleted"), c.tutorialCompletedEvent);
        if (c.tutorialCompletedEvent) {
            const auto& log = analytics.log();
            const auto complete = std::find(log.begin(), log.end(), std::string("progression Complete GamePlay ") + c.levelComplete);
            ASSERT_NE(complete + 1, log.end());
            EXPECT_EQ(*(complete + 1), "design Gameplay:TutorialCompleted") << "right after the day's Complete";
        }
        EXPECT_EQ(prefs.GetInt(PrefKeys::Day), c.dayAfter);
        EXPECT_EQ(prefs.GetInt(PrefKeys::Tutorial), 1);
        EXPECT_TRUE(Ads::simulatedNetwork().mrecState().shown);
        EXPECT_EQ(sounds.count(soundManager->CompleteSound->name()), 1u);
    }
}

TEST_F(DayProgressTest, TheTutorialDayEndsFromItsDialogueAfterItsOneCustomer)
{
    OpenTutorialDay();
    Pay(12.5f);
    EXPECT_FALSE(day->dayEnded()) << "one of a quota of two";
    day->SetEndDay(); // the dialogue's last page
    EXPECT_TRUE(Shown(day->DayEndPopup));
    // The fraction is kept but not padded, whereas whole sums elsewhere show no decimals.
    EXPECT_EQ(day->DayEndCash->text, "12.5$");
    EXPECT_TRUE(LogHas("progression Complete GamePlay Day_0"));
    EXPECT_FALSE(LogHas("design Gameplay:TutorialCompleted"));
    EXPECT_EQ(prefs.GetInt(PrefKeys::Day), 1) << "the first regular day is day 1";
    EXPECT_EQ(prefs.GetInt(PrefKeys::Tutorial), 1);
}

TEST_F(DayProgressTest, ADayEndsOnceEvenWhenTheRegisterAndTheDialogueBothEndIt)
{
    // The in-day bonus brings the tutorial's count to its quota of two at the one
    // customer's payment; the dialogue's last page then ends the day again.
    OpenTutorialDay();
    // The bonus counts as one and the payment as the second, which fills the quota of two.
    day->SuccessAdCash();
    Pay(10.0f);
    ASSERT_TRUE(day->dayEnded());
    day->SetEndDay();
    // The first end has already set "Tutorial" to 1, so an unguarded second end would look like
    // regular day 1: it would report Day_1 and move "Day" on to 2.
    EXPECT_EQ(prefs.GetInt(PrefKeys::Day), 1) << "a second end must not turn the tutorial into a played day 1";
    EXPECT_EQ(LogCount("progression Complete GamePlay Day_0"), 1);
    EXPECT_FALSE(LogHas("progression Complete GamePlay Day_1"));
    EXPECT_EQ(sounds.count(soundManager->CompleteSound->name()), 1u);
}

TEST_F(DayProgressTest, TheDayEndVibratesOnlyWithVibrationOn)
{
    // The value 2 shows that only exactly 1 turns vibration on, not just any non-zero value.
    for (int vibration : {1, 0, 2}) {
        haptics.Clear();
        prefs.SetInt(PrefKeys::Vibration, vibration);
        OpenRegularDay(2);
        day->SetEndDay();
        EXPECT_EQ(haptics.count(HapticPattern::Success), vibration == 1 ? 1 : 0) << "Vibration=" << vibration;
    }
}

TEST_F(DayProgressTest, HomeAndNextDayGoThroughTheLoadingScreen)
{
    // An empty scene is enough, since only the name of the active scene is checked.
    engine->RegisterScene("Loading", -1, [](Scene&) {});
    struct Leave {
        bool home;
        int scene;
        const char* event;
    } leaves[] = {{true, 1, "design GamePlay:DayEnd_MainMenuPressed"},
                  {false, 2, "design GamePlay:DayEnd_NextDayPressed"}};
    for (const Leave& leave : leaves) {
        OpenRegularDay(2);
        day->SetEndDay();
        leave.home ? day->HomeBtnPress() : day->LoadNextDay();
        EXPECT_TRUE(LogHas(leave.event));
        // The target is stored for the loading screen to use, so it can be read before the step
        // that makes "Loading" active.
        EXPECT_EQ(GameManager::Instance().SceneToLoad, leave.scene);
        Step();
        EXPECT_EQ(engine->activeScene().name(), "Loading");
    }
}

} // namespace
} // namespace bd::test
