#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "game/RemoveBeard.h"
#include "game/Style.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace bd {
namespace {

// Pieces to list in a style: plain components on plain objects.
class Pieces : public ::testing::Test {
protected:
    std::vector<RemoveBeard*> Make(int count)
    {
        std::vector<RemoveBeard*> made;
        for (int i = 0; i < count; ++i) {
            made.push_back(engine.activeScene().CreateGameObject("Piece").AddComponent<RemoveBeard>());
        }
        return made;
    }
    // A style with `removable` pieces to go and `protectedCount` to stay, `done` of the
    // first counted and `lost` of the second.
    Style Counted(int removable, int done, int protectedCount, int lost)
    {
        Style style;
        style.Removeable = Make(removable);
        style.UnRemoveable = Make(protectedCount);
        style.initilizeStyle();
        for (int i = 0; i < done; ++i) {
            style.percentageHandler(style.Removeable[static_cast<std::size_t>(i)]);
        }
        for (int i = 0; i < lost; ++i) {
            style.percentageHandler(style.UnRemoveable[static_cast<std::size_t>(i)]);
        }
        return style;
    }
    Engine engine;
};

struct CountCase {
    int removable, done, protectedCount, lost;
    float reads;
};

TEST_F(Pieces, CountsAndPenaltyGiveTheShownPercentage)
{
    const CountCase cases[] = {
        {0, 0, 0, 0, 0.0f},     // nothing to remove: never done
        {0, 0, 3, 2, 0.0f},     // and the penalty cannot make it negative
        {10, 10, 0, 0, 100.0f}, // no protected pieces: no penalty
        {10, 10, 4, 4, 50.0f},  // every protected piece lost costs exactly half
        {10, 9, 4, 1, 78.0f},   // 90 - 12.5 = 77.5, half to even
        {4, 1, 4, 4, 0.0f},     // 25 - 50 is below zero
        {8, 7, 8, 1, 81.0f},    // 87.5 - 6.25 = 81.25
        {3, 1, 0, 0, 33.0f},
    };
    for (const CountCase& c : cases) {
        const Style style = Counted(c.removable, c.done, c.protectedCount, c.lost);
        EXPECT_EQ(style.calculatePercentage(0, 0.0f), c.reads)
            << c.done << "/" << c.removable << " done, " << c.lost << "/" << c.protectedCount << " lost";
    }
}

TEST(StyleRounding, HalvesGoToTheEvenWholeNumber)
{
    const struct {
        float raw, reads;
    } cases[] = {{89.5f, 90.0f}, {90.5f, 90.0f}, {88.5f, 88.0f}, {89.49f, 89.0f}, {0.4f, 0.0f},
                 {-3.0f, 0.0f},  {0.0f, 0.0f},   {100.0f, 100.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const auto& c : cases) {
        EXPECT_EQ(Style::RoundedPercentage(c.raw), c.reads) << c.raw;
    }
}

TEST_F(Pieces, APieceInBothListsRaisesTheCountAndThePenaltyAtOnce)
{
    Style style;
    style.Removeable = Make(4);
    style.UnRemoveable = {style.Removeable[0], Make(1)[0]};
    style.initilizeStyle();
    style.percentageHandler(style.Removeable[0]);
    EXPECT_EQ(style.CountRemoveable, 1);
    EXPECT_EQ(style.totalCountUnRemoveable, 1);
    EXPECT_EQ(style.calculatePercentage(0, 0.0f), 0.0f) << "25 - 25";
    style.percentageHandler(Make(1)[0]); // a piece of another style's lists
    EXPECT_EQ(style.CountRemoveable, 1);
}

TEST_F(Pieces, AFaceMaskReadsItsFillOnlyInTheWantedColour)
{
    Style style = Counted(4, 4, 2, 2); // pieces and penalty play no part in a mask
    style.isFaceMask = true;
    style.faceMaskRequired = 1;
    EXPECT_EQ(style.calculatePercentage(0, 0.8f), 0.0f) << "black chosen, yellow wanted";
    EXPECT_EQ(style.calculatePercentage(1, 0.8f), 80.0f);
    EXPECT_EQ(style.calculatePercentage(1, 0.905f), 90.0f);
    EXPECT_EQ(style.calculatePercentage(1, 0.0f), 0.0f);
}

} // namespace
} // namespace bd
