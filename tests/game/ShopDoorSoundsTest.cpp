/*
 * Checks that the shop door is heard during the running day but not behind its popups, by working
 * the door with the objective up, with it closed, and after the day has ended.
 */
#include <gtest/gtest.h>

#include "game/day/ShopDoorSounds.h"
#include "tests/support/DayTestSupport.h"

namespace bd::test {
namespace {

using ShopDoorSoundsTest = DayTest;

TEST_F(ShopDoorSoundsTest, TheDoorIsHeardOnlyWhileNoDayPopupIsUp)
{
    OpenRegularDay(2);
    auto* door = engine->activeScene().CreateGameObject("Door").AddComponent<ShopDoorSounds>();
    const std::string open = soundManager->DoorOpenSound->name();
    const std::string close = soundManager->DoorCloseSound->name();

    // The flag is already true here, at the start of the day; without it the silence below would
    // prove nothing.
    ASSERT_TRUE(day->isDayCompleted) << "the objective popup is up";
    door->DoorOpened();
    door->DoorClosed();
    EXPECT_EQ(sounds.count(open) + sounds.count(close), 0u);

    day->closeDailyObjective();
    door->DoorOpened();
    door->DoorClosed();
    EXPECT_EQ(sounds.count(open), 1u);
    EXPECT_EQ(sounds.count(close), 1u);
    EXPECT_EQ(sounds.last(open)->source, "EffectSource");

    day->SetEndDay();
    door->DoorOpened();
    EXPECT_EQ(sounds.count(open), 1u) << "silent behind the end-of-day screen";
}

} // namespace
} // namespace bd::test
