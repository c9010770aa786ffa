/*
 * Checks that ray casts, trigger calls and falling bodies follow a transform that is changed after
 * a spell of standing still. The tests share a scene with a low floor and a falling ball, let it
 * step, write to a transform directly and allow a single step before looking. They then read the
 * distance along a fixed ray, the journal of trigger calls or the ball's own position.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/physics/RaycastHit.h"
#include "tests/support/PhysicsTestSupport.h"

namespace bd {
namespace {
using Journal = std::vector<std::string>;

// Colliders that stand still for a while (their poses are not read again then) and are
// then moved through a parent, a grandparent or themselves. A ball keeps falling onto a
// floor meanwhile, so other transforms change at every step.
class StillColliders : public test::PhysicsScene {
protected:
    StillColliders()
    {
        // Both keep clear of the ray in HitDistance: the floor lies 10 below it and the ball falls
        // at x = 5.
        Floor(-10.0f);
        Ball("Faller", {5.0f, 0.0f, 0.0f});
    }

    // The distance along +z from the origin to the first thing a ray meets.
    float HitDistance()
    {
        // A miss gives -1, which no real distance can equal.
        RaycastHit hit;
        return Physics::Raycast({0.0f, 0.0f, 0.0f}, Vector3::forward(), hit) ? hit.distance : -1.0f;
    }
};

TEST_F(StillColliders, AMoveAfterStillStepsPutsTheColliderWhereItsTransformSays)
{
    struct Case {
        const char* label;
        bool kinematicBody; // the box carries a kinematic body instead of standing static
        std::function<void(Transform& grandparent, Transform& parent, Transform& box, Transform& elsewhere)> move;
        float distance; // a 1 m box at z = 3 is hit at 2.5 before any move
    };
    // The near face lies half the box's depth before its centre. Scaling the parent by 3 in z puts
    // the centre at 9 and makes the depth 3, so 9 - 1.5 = 7.5. The quarter turn swings the box
    // onto the x axis, off the ray. Under the parent at z = 4 the local 3 is kept: 7 - 0.5 = 6.5.
    const Case cases[] = {
        {"the parent moves", false, [](Transform&, Transform& p, Transform&, Transform&) { p.setLocalPosition({0, 0, 2}); }, 4.5f},
        {"the grandparent moves", false, [](Transform& g, Transform&, Transform&, Transform&) { g.setLocalPosition({0, 0, 1}); }, 3.5f},
        {"the grandparent turns the box aside", false,
         [](Transform& g, Transform&, Transform&, Transform&) { g.setLocalEulerAngles({0, 90, 0}); }, -1.0f},
        {"the parent grows the box", false, [](Transform&, Transform& p, Transform&, Transform&) { p.setLocalScale({1, 1, 3}); }, 7.5f},
        {"the box itself moves", false, [](Transform&, Transform&, Transform& b, Transform&) { b.setLocalPosition({0, 0, 5}); }, 4.5f},
        {"the box goes under a still parent elsewhere", false,
         [](Transform&, Transform&, Transform& b, Transform& e) { b.SetParent(&e, false); }, 6.5f},
        {"a kinematic body's parent moves", true, [](Transform&, Transform& p, Transform&, Transform&) { p.setLocalPosition({0, 0, 2}); },
         4.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GameObject& grandparent = Object("Grandparent", {0.0f, 0.0f, 0.0f});
        GameObject& parent = Object("Parent", {0.0f, 0.0f, 0.0f});
        GameObject& box = Box("Box", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
        GameObject& elsewhere = Object("Elsewhere", {0.0f, 0.0f, 4.0f});
        if (c.kinematicBody) {
            box.AddComponent<Rigidbody>()->isKinematic = true;
        }
        parent.transform().SetParent(&grandparent.transform(), false);
        box.transform().SetParent(&parent.transform(), false);
        box.transform().setLocalPosition({0.0f, 0.0f, 3.0f});
        Steps(5);
        EXPECT_NEAR(HitDistance(), 2.5f, 1e-3f);
        c.move(grandparent.transform(), parent.transform(), box.transform(), elsewhere.transform());
        Steps(1);
        EXPECT_NEAR(HitDistance(), c.distance, 1e-3f);
        Steps(5); // and stays there while still again
        EXPECT_NEAR(HitDistance(), c.distance, 1e-3f);
        // The grandparent takes its children along, and elsewhere takes the box in the case that
        // put it there, so the next case starts with a clear ray.
        Destroy(&grandparent);
        Destroy(&elsewhere);
        Steps(1);
        EXPECT_FLOAT_EQ(HitDistance(), -1.0f);
    }
}

TEST_F(StillColliders, ATriggerCarriedByItsParentStillFires)
{
    GameObject& carrier = Object("Carrier", {0.0f, 0.0f, 10.0f});
    GameObject& zone = Box("Zone", {0.0f, 1.0f, 10.0f}, {2.0f, 2.0f, 2.0f}, 0, true);
    // The zone keeps its world place here and afterwards moves only with the carrier. At 0.5 it
    // spans z from -0.5 to 1.5 and covers the walker at 0; at -10 it is clear of it.
    zone.transform().SetParent(&carrier.transform());
    zone.AddComponent<test::TriggerJournal>(journal);
    Walker("Walker", {0.0f, 0.0f, 0.0f}).gameObject().AddComponent<test::TriggerJournal>(journal);
    Steps(5);
    EXPECT_TRUE(journal.empty());
    carrier.transform().setPosition({0.0f, 0.0f, 0.5f});
    Steps(1);
    EXPECT_EQ(journal, (Journal{"Zone enter Walker", "Walker enter Zone"}));
    // Staying inside must add no further calls.
    Steps(5);
    EXPECT_EQ(journal.size(), 2u);
    carrier.transform().setPosition({0.0f, 0.0f, -10.0f});
    Steps(1);
    EXPECT_EQ(journal, (Journal{"Zone enter Walker", "Walker enter Zone", "Zone exit Walker", "Walker exit Zone"}));
}

TEST_F(StillColliders, ABallAtRestPlacedByItsTransformFallsFromThere)
{
    Floor(0.0f);
    Rigidbody& ball = Ball("Ball", {0.0f, 0.25f, 0.0f});
    Steps(50);
    test::ExpectNear(ball.transform().position(), {0.0f, 0.25f, 0.0f}, 0.02f);
    // The step itself also writes this position, so the one set here must win over the resting
    // place, sideways as well as in height.
    ball.transform().setPosition({3.0f, 2.0f, 0.0f});
    Steps(1);
    EXPECT_NEAR(ball.transform().position().x, 3.0f, 1e-3f);
    EXPECT_GT(ball.transform().position().y, 1.9f);
    Steps(100);
    test::ExpectNear(ball.transform().position(), {3.0f, 0.25f, 0.0f}, 0.02f);
}

} // namespace
} // namespace bd
