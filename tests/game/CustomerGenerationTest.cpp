/*
 * Checks when the day controller makes customers, how many it makes, and which sofa point and
 * style each one gets. The tests let game time run and watch the list of customers grow, apart
 * from the style test, which asks for customers directly. A customer's sofa point is reserved as
 * it is made, and those reservations decide whether a later step makes anyone.
 */
#include <gtest/gtest.h>

#include <set>

#include "base/PrefKeys.h"
#include "tests/support/DayTestSupport.h"

namespace bd::test {
namespace {

using CustomerGenerationTest = DayTest;

TEST_F(CustomerGenerationTest, FirstCustomerAfterFiveSecondsThenOneEveryFifteenToTwentyFive)
{
    OpenRegularDay(2);
    // 4.9 and then 0.2 seconds put the checks just before and just after the five-second mark.
    Run(4.9);
    EXPECT_TRUE(Customers().empty());
    Run(0.2);
    ASSERT_EQ(Customers().size(), 1u) << "five seconds after the start, objective popup or not";
    EXPECT_TRUE(Shown(day->ObjectivePopup));

    for (std::size_t n = 2; n <= 4; ++n) {
        const double gap = RunUntil([&] { return Customers().size() == n; }, 30.0);
        // Both the customer's arrival and the check fall on whole frames, so the measured gap may
        // be a little off the 15 to 25 seconds.
        EXPECT_GE(gap, 15.0 - kFrame);
        EXPECT_LE(gap, 25.0 + 2 * kFrame);
    }
}

TEST_F(CustomerGenerationTest, ANewCustomerIsSentToItsSofaPointAndStartsWalking)
{
    OpenRegularDay(2);
    Run(5.1);
    ASSERT_EQ(Customers().size(), 1u);
    GameObject* customer = Customers()[0];
    EXPECT_TRUE(customer->activeSelf());
    EXPECT_EQ(customer->transform().position(), (Vector3{0.0f, 0.0f, -8.0f})) << "copies start where the template stands";
    AICharacterControl& agent = Agent(customer);
    EXPECT_EQ(agent.sofa, sofas[0]);
    EXPECT_EQ(agent.sittingPoint, 0);
    EXPECT_EQ(agent.target, &sofas[0]->transform()) << "first to the sofa itself";
    EXPECT_NE(agent.stage, VisitStage::Held) << "sent in";
    // The point is taken while the customer is still at the door, so nobody made meanwhile can be
    // given the same one.
    EXPECT_EQ(sofas[0]->availablePoint, (std::vector<bool>{true, false, false}));
}

TEST_F(CustomerGenerationTest, RegularDaysAskForEveryStyleAndTheTutorialForStyleZero)
{
    OpenRegularDay(2);
    std::set<int> styles;
    // If the six styles come up evenly, sixty draws miss one of them about once in ten thousand
    // runs.
    for (int i = 0; i < 60; ++i) {
        day->CreateCharacter(&sofas[1]->transform(), 0);
        styles.insert(Customers().back()->GetComponent<StyleHandler>()->selectedStyle);
    }
    EXPECT_EQ(styles, (std::set<int>{0, 1, 2, 3, 4, 5}));

    // The tutorial setting is read for each new customer, so changing it in the middle of a day
    // takes effect on the next one.
    prefs.SetInt(PrefKeys::Tutorial, 0);
    for (int i = 0; i < 10; ++i) {
        day->CreateCharacter(&sofas[1]->transform(), 0);
        EXPECT_EQ(Customers().back()->GetComponent<StyleHandler>()->selectedStyle, 0);
    }
}

TEST_F(CustomerGenerationTest, TheTutorialDayMakesOneCustomerUnlessTheTutorialIsSkippedFirst)
{
    OpenTutorialDay();
    // Long enough for several more customers on a regular day, whose longest gap is 25 seconds.
    Run(120.0);
    EXPECT_EQ(Customers().size(), 1u);

    prefs.SetInt(PrefKeys::Tutorial, 0);
    Open();
    Run(3.0);
    prefs.SetInt(PrefKeys::Tutorial, 1); // the dialogue's skip button, before the first step
    Run(2.1);
    EXPECT_EQ(Customers().size(), 1u);
    // Covers the longest gap of 25 seconds but is too short for two gaps of at least 15, so
    // exactly one more can appear.
    Run(25.1);
    EXPECT_EQ(Customers().size(), 2u) << "the day goes on as a regular one";
}

TEST_F(CustomerGenerationTest, TheWaitStandsStillWhileTheGameIsPaused)
{
    OpenRegularDay(2);
    Run(3.0);
    Time::SetTimeScale(0.0f); // the settings panel is open
    Run(30.0);
    EXPECT_TRUE(Customers().empty());
    Time::SetTimeScale(1.0f);
    // 3.0 + 1.9 = 4.9 seconds of game time; the thirty paused seconds must not count.
    Run(1.9);
    EXPECT_TRUE(Customers().empty());
    Run(0.2);
    EXPECT_EQ(Customers().size(), 1u) << "the wait resumed where it stopped";
}

TEST_F(CustomerGenerationTest, BothSofasFullSkipsStepsUntilAPointIsFreed)
{
    OpenRegularDay(5);
    // The limit is the worst case: five seconds to the first customer, five gaps of 25, and one
    // second to spare.
    RunUntil([&] { return Customers().size() == 6; }, 5.0 + 5 * 25.0 + 1.0);
    ASSERT_EQ(Customers().size(), 6u);
    for (int i = 0; i < 6; ++i) {
        AICharacterControl& agent = Agent(Customers()[static_cast<std::size_t>(i)]);
        EXPECT_EQ(agent.sofa, sofas[i / 3]) << "the first sofa fills before the second";
        EXPECT_EQ(agent.sittingPoint, i % 3);
    }

    Run(60.0); // at least two more steps
    EXPECT_EQ(Customers().size(), 6u) << "steps with both sofas full make nobody";

    // Freeing the middle point makes nobody by itself; the next step finds it, at most 25 seconds
    // later.
    sofas[0]->availablePoint[1] = false; // the customer on it was picked
    RunUntil([&] { return Customers().size() == 7; }, 25.0 + 1.0);
    AICharacterControl& next = Agent(Customers().back());
    EXPECT_EQ(next.sofa, sofas[0]);
    EXPECT_EQ(next.sittingPoint, 1);
}

} // namespace
} // namespace bd::test
