#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "tests/support/PhysicsTestSupport.h"

namespace bd {
namespace {
using test::ExpectNear;

// A floor, a long wall along x at z = 2 (its face at z = 1.9) and a second wall along z
// at x = 3 (face at x = 2.9), making an inside corner; the player stands at the origin.
class Walking : public test::PhysicsScene {
protected:
    Walking()
    {
        Floor();
        Box("WallNorth", {0.0f, 1.5f, 2.0f}, {20.0f, 3.0f, 0.2f});
        Box("WallEast", {3.0f, 1.5f, 0.0f}, {0.2f, 3.0f, 20.0f});
        player.transform().setPosition({0.0f, 0.0f, 0.0f});
        controller->center = {0.0f, 0.9f, 0.0f};
        controller->radius = 0.3f;
        controller->height = 1.8f;
        Steps(1);
        Settle();
    }

    void Settle()
    {
        for (int i = 0; i < 5; ++i) {
            controller->Move({0.0f, -0.1f, 0.0f});
        }
    }

    // Walks `frames` frames of `perFrame` with a little gravity, as the player controller does.
    void Walk(Vector3 perFrame, int frames)
    {
        for (int i = 0; i < frames; ++i) {
            controller->Move(perFrame + Vector3{0.0f, -0.05f, 0.0f});
        }
    }

    Vector3 feet() const { return player.transform().position(); }

    GameObject& player = Object("Player", {0.0f, 0.0f, 0.0f});
    CharacterController* controller = player.AddComponent<CharacterController>();
};

TEST_F(Walking, StandsOnTheFloor)
{
    EXPECT_TRUE(controller->isGrounded());
    EXPECT_NEAR(feet().y, 0.0f, 0.03f);
    EXPECT_TRUE(controller->collisionFlags() & kCollidedBelow);
}

TEST_F(Walking, SlidesAlongAWallHitAtAnAngle)
{
    // 30 degrees off the wall's normal, towards +x: it keeps the along-wall part.
    const Vector3 step = Vector3{std::sin(0.5236f), 0.0f, std::cos(0.5236f)} * 0.05f;
    Walk(step, 40); // 2 m, the wall is 1.6 m away from the capsule's front
    EXPECT_NEAR(feet().z, 1.6f, 0.03f) << "stopped at the wall's face less the radius";
    EXPECT_GT(feet().x, 0.9f) << "slid along the wall instead of sticking";
    EXPECT_TRUE(controller->collisionFlags() & kCollidedSides);
    EXPECT_TRUE(controller->isGrounded());
}

TEST_F(Walking, DoesNotPassThroughTheCornerAtAnySpeed)
{
    struct Case {
        const char* label;
        float stepLength;
        int frames;
    };
    const Case cases[] = {{"walking", 0.05f, 200}, {"running", 0.3f, 60}, {"one huge step", 50.0f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        player.transform().setPosition({0.0f, 0.0f, 0.0f});
        Settle();
        // Straight into the corner, then along each wall into it.
        for (Vector3 dir : {Vector3{1.0f, 0.0f, 1.0f}.normalized(), Vector3{1.0f, 0.0f, 0.2f}.normalized(),
                            Vector3{0.2f, 0.0f, 1.0f}.normalized()}) {
            Walk(dir * c.stepLength, c.frames);
            EXPECT_LE(feet().x, 2.6f + 0.01f);
            EXPECT_LE(feet().z, 1.6f + 0.01f);
            EXPECT_GT(feet().x, 2.4f);
            EXPECT_GT(feet().z, 1.4f);
            EXPECT_NEAR(feet().y, 0.0f, 0.05f);
            // Held in the corner it moves no more than its skin rather than jittering along a wall.
            const Vector3 before = feet();
            for (int frame = 0; frame < 4; ++frame) {
                Walk(dir * c.stepLength, 1);
                EXPECT_LT((feet() - before).magnitude(), controller->skinWidth + 1e-3f);
            }
        }
    }
}

TEST_F(Walking, ClimbsLowStepsButNotHighOnes)
{
    Box("Step", {0.0f, 0.1f, -1.5f}, {2.0f, 0.2f, 1.0f});  // 0.2 m: under the step offset
    Box("Ledge", {-2.5f, 0.3f, 0.0f}, {1.0f, 0.6f, 2.0f}); // 0.6 m: above it
    Physics::SyncTransforms();
    Walk({0.0f, 0.0f, -0.05f}, 30);
    EXPECT_NEAR(feet().y, 0.2f, 0.04f);
    EXPECT_LT(feet().z, -1.2f);
    EXPECT_TRUE(controller->isGrounded());

    player.transform().setPosition({0.0f, 0.0f, 0.0f});
    Settle();
    Walk({-0.05f, 0.0f, 0.0f}, 40);
    EXPECT_NEAR(feet().y, 0.0f, 0.04f);
    EXPECT_NEAR(feet().x, -1.7f, 0.03f);
}

TEST_F(Walking, FallsOffAnEdgeAndHitsHisHead)
{
    player.transform().setPosition({0.0f, 5.0f, 0.0f});
    controller->Move({0.0f, -0.1f, 0.0f});
    EXPECT_FALSE(controller->isGrounded());
    EXPECT_NEAR(feet().y, 4.9f, 1e-3f);

    Box("Ceiling", {0.0f, 7.5f, 0.0f}, {4.0f, 1.0f, 4.0f}); // underside at 7
    Physics::SyncTransforms();
    EXPECT_TRUE(controller->Move({0.0f, 3.0f, 0.0f}) & kCollidedAbove);
    EXPECT_NEAR(feet().y + 1.8f, 7.0f, 0.03f);
}

TEST_F(Walking, WalksOverAMeshFloorAndIsStoppedByIgnoredNothing)
{
    // A ramp-free mesh floor 1 m up, wound either way, and a wall on a layer it ignores.
    GameObject& deck = Object("Deck", {10.0f, 1.0f, 0.0f});
    ASSERT_TRUE(deck.AddComponent<MeshCollider>()->SetTriangles(
        {{-2.0f, 0.0f, -2.0f}, {-2.0f, 0.0f, 2.0f}, {2.0f, 0.0f, 2.0f}, {2.0f, 0.0f, -2.0f}}, {0, 1, 2, 0, 3, 2}));
    player.transform().setPosition({10.0f, 1.5f, 0.0f});
    Settle();
    EXPECT_TRUE(controller->isGrounded());
    EXPECT_NEAR(feet().y, 1.0f, 0.04f);

    constexpr int kGlass = 14;
    Box("Glass", {11.0f, 2.0f, 0.0f}, {0.2f, 2.0f, 4.0f}, kGlass);
    Physics::IgnoreLayerCollision(kGlass, 0);
    Physics::SyncTransforms();
    Walk({0.05f, 0.0f, 0.0f}, 30);
    EXPECT_GT(feet().x, 11.4f);
}

TEST_F(Walking, PushedOutWhenPlacedInsideAWall)
{
    player.transform().setPosition({0.0f, 0.0f, 1.8f}); // capsule overlaps the north wall by 0.2 m
    controller->Move({0.0f, -0.01f, 0.0f});
    EXPECT_LE(feet().z, 1.61f);
    EXPECT_GT(feet().z, 1.3f);
}

TEST_F(Walking, ADisabledControllerMovesWithoutColliding)
{
    controller->setEnabled(false);
    controller->Move({0.0f, 0.0f, 5.0f});
    EXPECT_NEAR(feet().z, 5.0f, 1e-5f);
    EXPECT_FALSE(controller->isGrounded());
}

} // namespace
} // namespace bd
