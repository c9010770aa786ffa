/*
 * Checks a constraint that turns a head towards weighted sources, by stepping an engine and
 * reading the heading back from the head's forward vector. One test runs a table of constraint and
 * source weights; the other covers the untouched pose, the angle cap, a changed base pose and
 * inputs out of range. The turn is applied during Step, so a heading is read only after at least
 * one step.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/anim/MultiAimConstraint.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "tests/support/FrameTime.h"

namespace bd {
namespace {

using test::kFrame;

// A head at 1.6 m looking along +z, and two sources: one 45 degrees to its right, one
// straight above-left at the same distance.
struct HeadRig {
    Transform* head;
    MultiAimConstraint* aim;

    explicit HeadRig(Engine& engine)
    {
        Scene& scene = engine.activeScene();
        GameObject& body = scene.CreateGameObject("Customer");
        GameObject& headObject = scene.CreateGameObject("Head", &body.transform());
        headObject.transform().setLocalPosition({0, 1.6f, 0});
        head = &headObject.transform();
        Transform& right = scene.CreateGameObject("Player").transform();
        // Both sources sit at head height, so aiming needs yaw alone: the offset (1, 0, 1) gives
        // atan2(1, 1), 45 degrees, and the mirrored one gives -45.
        right.setPosition({1, 1.6f, 1});
        Transform& left = scene.CreateGameObject("Register").transform();
        left.setPosition({-1, 1.6f, 1});
        aim = body.AddComponent<MultiAimConstraint>();
        aim->constrainedObject = head;
        aim->sources = {{&right, 1.0f}, {&left, 0.0f}};
    }

    // Degrees the head's forward has turned to the right of +z (negative: to the left).
    float Heading() const
    {
        const Vector3 f = head->forward();
        // With x as the first argument the angle starts at +z and grows towards +x; the factor
        // turns radians into degrees.
        return std::atan2(f.x, f.z) * 57.29578f;
    }
};

TEST(MultiAimConstraint, TurnsTheHeadByTheWeightTowardsTheWeightedSources)
{
    struct Case {
        float weight;
        float source0, source1;
        float heading;
    };
    // Half weight gives half of 45 degrees. Equal sources cancel out to 0, and with both sources
    // at zero the head stays where it is even at full constraint weight.
    const Case cases[] = {
        {1.0f, 1.0f, 0.0f, 45.0f},   {0.5f, 1.0f, 0.0f, 22.5f}, {0.0f, 1.0f, 0.0f, 0.0f},
        {1.0f, 0.0f, 1.0f, -45.0f},  {1.0f, 1.0f, 1.0f, 0.0f},  {1.0f, 0.0f, 0.0f, 0.0f},
    };
    Engine engine;
    // One rig serves all rows, so a turn left over from one row would spoil the next.
    HeadRig rig(engine);
    for (const Case& c : cases) {
        rig.aim->setWeight(c.weight);
        rig.aim->SetSourceWeight(0, c.source0);
        rig.aim->SetSourceWeight(1, c.source1);
        engine.Step(kFrame);
        engine.Step(kFrame); // a second frame must not turn further
        EXPECT_NEAR(rig.Heading(), c.heading, 0.05f)
            << "weight " << c.weight << " sources " << c.source0 << "," << c.source1;
    }
}

TEST(MultiAimConstraint, ZeroWeightLeavesTheAnimatedPoseAndTheTurnIsCapped)
{
    Engine engine;
    HeadRig rig(engine);
    const Quaternion nod = Quaternion::Euler(10, 0, 0);
    rig.head->setLocalRotation(nod);
    rig.aim->setWeight(0.0f);
    engine.Step(kFrame);
    // Compared exactly: at zero weight the rotation must come back unchanged, not just close.
    EXPECT_EQ(rig.head->localRotation(), nod);

    rig.aim->maxAngle = 20.0f;
    rig.aim->setWeight(1.0f);
    rig.head->setLocalRotation(Quaternion::identity());
    // Several steps, so a cap applied to each frame's turn instead of the total would overshoot 20
    // degrees.
    for (int i = 0; i < 5; ++i) {
        engine.Step(kFrame);
    }
    EXPECT_NEAR(rig.Heading(), 20.0f, 0.05f);

    // A new animated pose is the base again.
    rig.head->setLocalRotation(Quaternion::Euler(0, -30, 0));
    engine.Step(kFrame);
    // From a base of -30 the source at 45 is 75 degrees away; the cap allows 20 of them, which
    // ends at -10.
    EXPECT_NEAR(rig.Heading(), -10.0f, 0.05f);

    rig.aim->setWeight(3.0f);
    // A weight above one is clamped to one.
    EXPECT_EQ(rig.aim->weight(), 1.0f);
    rig.aim->SetSourceWeight(7, 1.0f); // ignored
    EXPECT_EQ(rig.aim->GetSourceWeight(7), 0.0f);
}

} // namespace
} // namespace bd
