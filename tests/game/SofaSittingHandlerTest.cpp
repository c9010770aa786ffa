/*
 * Tests how a sofa hands out its seat points. checkPosition() takes the lowest free point by
 * setting its flag and returns the index, or -1 when the sofa is full. setPosition() turns an
 * index into the point's transform, and clearing a flag frees the point.
 */
#include <gtest/gtest.h>

#include "game/customers/SofaSittingHandler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace bd::test {
namespace {

// A sofa with `points` seat points and `flags` entries, woken once it is set up.
SofaSittingHandler& MakeSofa(Scene& scene, int points, int flags)
{
    GameObject& sofa = scene.CreateGameObject("Sofa");
    // Inactive while points and flags are added, because the handler compares their sizes on
    // waking.
    sofa.SetActive(false);
    auto* handler = sofa.AddComponent<SofaSittingHandler>();
    for (int i = 0; i < points; ++i) {
        handler->sittingPoints.push_back(&scene.CreateGameObject("Point", &sofa.transform()).transform());
    }
    handler->availablePoint.assign(static_cast<std::size_t>(flags), false);
    sofa.SetActive(true);
    return *handler;
}

TEST(SofaSittingHandler, FillsFromTheLowestFreePointAndHandsAFreedPointOutAgain)
{
    Engine engine;
    SofaSittingHandler& sofa = MakeSofa(engine.activeScene(), 3, 3);
    EXPECT_EQ(sofa.checkPosition(), 0);
    EXPECT_EQ(sofa.checkPosition(), 1);
    EXPECT_EQ(sofa.checkPosition(), 2);

    sofa.availablePoint[1] = false; // the customer on point 1 was picked
    EXPECT_EQ(sofa.checkPosition(), 1);
    EXPECT_EQ(sofa.setPosition(1), sofa.sittingPoints[1]);
}

TEST(SofaSittingHandler, AFullSofaAnswersMinusOneAndChangesNothing)
{
    Engine engine;
    SofaSittingHandler& sofa = MakeSofa(engine.activeScene(), 3, 3);
    sofa.availablePoint = {true, true, true};
    EXPECT_EQ(sofa.checkPosition(), -1);
    EXPECT_EQ(sofa.availablePoint, (std::vector<bool>{true, true, true}));
}

TEST(SofaSittingHandler, FlagsSizedUnlikeThePointsFollowThePointsWithAnError)
{
    Engine engine;
    // Capturing starts before the sofa is made, as the error is logged while it wakes.
    LogCapture log;
    SofaSittingHandler& sofa = MakeSofa(engine.activeScene(), 2, 5);
    EXPECT_TRUE(log.contains("size it like sittingPoints"));
    EXPECT_EQ(sofa.checkPosition(), 0);
    EXPECT_EQ(sofa.checkPosition(), 1);
    // With two points and five flags left as they were, a third call would give 2, an index with
    // no transform behind it.
    EXPECT_EQ(sofa.checkPosition(), -1) << "no point without a transform is handed out";
    EXPECT_EQ(sofa.setPosition(4), nullptr);
}

} // namespace
} // namespace bd::test
