/*
 * Runs rigid bodies through a physics scene and compares where they end up with motion worked out
 * by hand. A test places bodies with the fixture's helpers, sets their properties, advances the
 * world in fixed steps of 0.02 s and then reads transform and velocity. Some tests also change
 * settings that are not tied to one body: gravity, the layer matrix and the time scale.
 */
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "tests/support/PhysicsTestSupport.h"

namespace bd {
namespace {
using test::ExpectNear;
using test::kFixedStep;

class Bodies : public test::PhysicsScene {};

TEST_F(Bodies, FallWithGravityTimesTheirMultiplier)
{
    struct Case {
        const char* label;
        bool useGravity;
        float scale;
    };
    const Case cases[] = {{"normal", true, 1.0f}, {"heavy", true, 2.5f}, {"floating", false, 1.0f}, {"zero scale", true, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Rigidbody& ball = Ball(c.label, {0.0f, 100.0f, 0.0f});
        ball.useGravity = c.useGravity;
        ball.gravityScale = c.scale;
        Steps(50); // one second
        // One second of gravity gives a speed of g. Adding speed before moving makes the drop 0.02
        // * 0.02 * (1 + 2 + ... + 50) = 0.51 g instead of 0.5 g, inside the 0.05 g allowed below.
        const float g = c.useGravity ? 9.81f * c.scale : 0.0f;
        EXPECT_NEAR(ball.velocity().y, -g, 0.02f * g + 1e-3f);
        // Semi-implicit Euler falls a little further than g t^2 / 2.
        EXPECT_NEAR(ball.transform().position().y, 100.0f - 0.5f * g, 0.05f * g + 1e-3f);
        // The next case starts its ball in the same spot, so this one has to leave the world
        // first.
        Destroy(&ball.gameObject());
        Steps(1);
    }
}

TEST_F(Bodies, RestOnTheFloorAndFollowGlobalGravity)
{
    Floor();
    Rigidbody& ball = Ball("Ball", {0.0f, 2.0f, 0.0f}, 0.25f);
    Steps(150);
    EXPECT_NEAR(ball.transform().position().y, 0.25f, 0.02f);
    EXPECT_NEAR(ball.velocity().magnitude(), 0.0f, 0.05f);

    // Half a second of upward gravity lifts the ball about 0.5 * 9.81 * 0.25 = 1.2 m from its
    // height of 0.25. It had lain still for over two seconds, so a resting body must answer to the
    // change as well.
    Physics::setGravity({0.0f, 9.81f, 0.0f});
    Steps(25);
    EXPECT_GT(ball.transform().position().y, 1.0f);
}

TEST_F(Bodies, FrozenRotationAxesStayPutWhileOthersTurn)
{
    Rigidbody& frozen = Ball("Frozen", {0.0f, 0.0f, 0.0f});
    Rigidbody& free = Ball("Free", {5.0f, 0.0f, 0.0f});
    for (Rigidbody* body : {&frozen, &free}) {
        body->useGravity = false;
        body->angularDrag = 0.0f;
        body->setAngularVelocity({2.0f, 3.0f, 1.0f});
    }
    // Set after the spin, so the freeze has to remove the x and z turning already there and keep
    // y.
    frozen.constraints = kFreezeRotationX | kFreezeRotationZ;
    Steps(10);
    const Vector3 spin = frozen.angularVelocity();
    EXPECT_NEAR(spin.x, 0.0f, 1e-4f);
    EXPECT_NEAR(spin.z, 0.0f, 1e-4f);
    EXPECT_NEAR(spin.y, 3.0f, 1e-3f);
    // Only yaw: its up axis still points up, while the free ball's has tipped.
    ExpectNear(frozen.transform().up(), Vector3::up(), 1e-3f);
    // In 0.2 s the free ball turns 3.74 * 0.2 = 0.75 rad about its slanted axis, which brings
    // up().y to about 0.90.
    EXPECT_LT(free.transform().up().y, 0.99f);
}

TEST_F(Bodies, FrozenPositionAxesAndSetVelocity)
{
    Rigidbody& ball = Ball("Ball", {0.0f, 10.0f, 0.0f});
    ball.constraints = kFreezePositionY;
    ball.setVelocity({1.0f, 5.0f, 0.0f});
    Steps(50);
    ExpectNear(ball.transform().position(), {1.0f, 10.0f, 0.0f}, 0.02f);
}

TEST_F(Bodies, MovedTransformTeleportsAndMovePositionPlaces)
{
    Rigidbody& ball = Ball("Ball", {0.0f, 0.0f, 0.0f});
    ball.useGravity = false;
    Steps(1);
    // A transform written between steps must move the body, not be overwritten by the body's old
    // pose.
    ball.transform().setPosition({3.0f, 0.0f, 0.0f});
    Steps(1);
    ExpectNear(ball.transform().position(), {3.0f, 0.0f, 0.0f}, 1e-4f);
    ball.MovePosition({3.0f, 0.0f, 2.0f});
    Steps(1);
    ExpectNear(ball.transform().position(), {3.0f, 0.0f, 2.0f}, 1e-4f);
}

TEST_F(Bodies, KinematicBodyMovesOnlyWhereToldAndPushesDynamicOnes)
{
    Floor();
    Rigidbody& pusher = Walker("Pusher", {0.0f, 0.0f, 0.0f});
    Rigidbody& ball = Ball("Ball", {0.0f, 0.3f, 1.0f}, 0.3f);
    Steps(10);
    ExpectNear(pusher.transform().position(), {0.0f, 0.0f, 0.0f}, 1e-5f);
    for (int i = 1; i <= 50; ++i) {
        // 0.04 m per 0.02 s step is 2 m/s, the speed expected at the end although no velocity is
        // ever set.
        pusher.MovePosition({0.0f, 0.0f, 0.04f * static_cast<float>(i)});
        Steps(1);
    }
    ExpectNear(pusher.transform().position(), {0.0f, 0.0f, 2.0f}, 1e-4f);
    EXPECT_GT(ball.transform().position().z, 2.3f);
    EXPECT_NEAR(pusher.velocity().z, 2.0f, 0.05f);
}

TEST_F(Bodies, AKinematicBodyPlacedByCodeIsNeverRewritten)
{
    // Under a turned, scaled parent the round trip through the library is not exact.
    GameObject& room = Object("Room", {3.3f, 0.1f, -1.7f});
    room.transform().setRotation(Quaternion::Euler(0.0f, 23.0f, 0.0f));
    room.transform().setLocalScale({1.1f, 1.0f, 0.9f});
    Rigidbody& walker = Walker("Walker", {0.1f, 0.0f, 0.7f});
    walker.transform().SetParent(&room.transform());
    const Vector3 place{1.3f, 0.0f, -2.7f};
    const Quaternion turn = Quaternion::Euler(0.0f, 37.0f, 0.0f);
    walker.transform().SetPositionAndRotation(place, turn);
    // Read back because storing a world pose under this parent may already round it; the
    // comparison is about drift over the 100 steps, not about that first rounding.
    const Vector3 placed = walker.transform().position();
    const Quaternion turned = walker.transform().rotation();
    Steps(100);
    EXPECT_EQ(walker.transform().position(), placed);
    EXPECT_EQ(walker.transform().rotation(), turned);
}

TEST_F(Bodies, ACenterOffsetKeepsTheObjectWhereItStands)
{
    Floor();
    GameObject& crate = Box("Crate", {0.0f, 3.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    crate.GetComponent<BoxCollider>()->center = {0.0f, 0.5f, 0.0f};
    Rigidbody* body = crate.AddComponent<Rigidbody>();
    // Without this the crate could tip, and its origin would no longer be level with its
    // underside.
    body->constraints = kFreezeRotation;
    Steps(150);
    EXPECT_NEAR(crate.transform().position().y, 0.0f, 0.02f); // the box's bottom is the object's origin
}

TEST_F(Bodies, ABodyWithoutACollider)
{
    GameObject& object = Object("Empty", {0.0f, 0.0f, 0.0f});
    Rigidbody* body = object.AddComponent<Rigidbody>();
    body->setVelocity({1.0f, 0.0f, 0.0f});
    Steps(5);
    EXPECT_EQ(body->velocity().x, 1.0f); // kept for when a collider joins
    object.AddComponent<SphereCollider>();
    body->useGravity = false;
    Steps(50);
    // 50 steps at 1 m/s make 1 m. The 5 steps without a collider would add 0.1 m, more than the
    // tolerance, so they must not have moved the object.
    EXPECT_NEAR(object.transform().position().x, 1.0f, 0.03f);
}

TEST_F(Bodies, IgnoredLayersPassThroughAndTheMatrixIsSymmetric)
{
    constexpr int kGhost = 12;
    Floor(0.0f, 0);
    Rigidbody& solid = Ball("Solid", {0.0f, 1.0f, 0.0f});
    Rigidbody& ghost = Ball("Ghost", {2.0f, 1.0f, 0.0f}, 0.25f, kGhost);
    Physics::IgnoreLayerCollision(kGhost, 0);
    // The pair is set as (12, 0) and asked for as (0, 12); the ghost layer's entry with itself
    // must stay as it was.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, kGhost));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kGhost, kGhost));
    Steps(60);
    EXPECT_NEAR(solid.transform().position().y, 0.25f, 0.02f);
    EXPECT_LT(ghost.transform().position().y, -2.0f);

    // Collide again: the next ghost lands.
    Physics::IgnoreLayerCollision(kGhost, 0, false);
    Rigidbody& lander = Ball("Lander", {4.0f, 1.0f, 0.0f}, 0.25f, kGhost);
    Steps(60);
    EXPECT_NEAR(lander.transform().position().y, 0.25f, 0.02f);

    LogCapture log;
    Physics::IgnoreLayerCollision(32, 0);
    EXPECT_TRUE(log.contains("layer 32 is out of range"));
}

TEST_F(Bodies, AStepFollowsTheEngineFixedClock)
{
    Rigidbody& ball = Ball("Ball", {0.0f, 0.0f, 0.0f});
    ball.useGravity = false;
    ball.setVelocity({1.0f, 0.0f, 0.0f});
    engine.Step(kFixedStep * 3.0f); // three fixed steps in one frame
    EXPECT_NEAR(ball.transform().position().x, 0.06f, 1e-4f);
    Time::SetTimeScale(0.0f);
    engine.Step(kFixedStep);
    EXPECT_NEAR(ball.transform().position().x, 0.06f, 1e-4f);
    // The time scale is set through a static call and not on this scene, so it is put back.
    Time::SetTimeScale(1.0f);
}

} // namespace
} // namespace bd
