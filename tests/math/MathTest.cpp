/*
 * Checks the math types against results worked out independently: rotation order and direction,
 * matrix inverse and projection, rounding, and the two ways of approaching a target. Rotations are
 * mostly judged by what they do to a vector or by the angle between them, not by their components.
 * Angles passed to Euler are in degrees, in the order pitch, yaw, roll.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "tests/support/VectorExpect.h"

namespace bd {
namespace {

using test::ExpectNear;

TEST(Euler, YawAndPitchTurnBackwardsAsTheCameraExpects)
{
    struct Case {
        float yaw, pitch;
    };
    for (Case c : {Case{0, 0}, Case{90, 0}, Case{30, 20}, Case{-135, -40}, Case{200, 75}}) {
        const float y = c.yaw * Mathf::Deg2Rad;
        const float p = c.pitch * Mathf::Deg2Rad;
        // Yaw 90 with pitch 0 gives (-1, 0, 0), so a positive yaw turns -z towards -x, and a
        // positive pitch raises it towards +y.
        const Vector3 expected{-std::sin(y) * std::cos(p), std::sin(p), -std::cos(y) * std::cos(p)};
        ExpectNear(expected, Quaternion::Euler(c.pitch, c.yaw, 0) * Vector3{0, 0, -1});
    }
}

TEST(Euler, RollIsAppliedFirstThenPitchThenYaw)
{
    // In a product the rightmost rotation acts on the vector first, so this reads roll, pitch, yaw
    // from right to left.
    const Quaternion composed = Quaternion::Euler(0, 40, 0) * Quaternion::Euler(25, 0, 0) * Quaternion::Euler(0, 0, 60);
    const Vector3 v{0.3f, -0.7f, 0.2f};
    ExpectNear(composed * v, Quaternion::Euler(25, 40, 60) * v);
}

TEST(Euler, EulerAnglesReadBackWhatWasSet)
{
    for (Vector3 angles : {Vector3{10, 20, 30}, Vector3{80, 300, 5}, Vector3{350, 90, 180}}) {
        const Quaternion q = Quaternion::Euler(angles);
        const Quaternion back = Quaternion::Euler(q.eulerAngles());
        // Compares the rotations, since different angle triples can describe the same one.
        EXPECT_LT(Quaternion::Angle(q, back), 0.05f) << angles.x << "," << angles.y << "," << angles.z;
    }
}

TEST(Rotation, LookRotationPointsForwardWithUpKept)
{
    const Vector3 forward = Vector3{1, 0.5f, -2}.normalized();
    const Quaternion q = Quaternion::LookRotation(forward);
    ExpectNear(forward, q * Vector3::forward());
    // The right axis stays level, which means that the rotation adds no roll.
    EXPECT_NEAR(0.0f, Vector3::Dot(q * Vector3::right(), Vector3::up()), 1e-5f);
}

TEST(Rotation, FromToRotationHandlesOppositeVectors)
{
    // Opposite vectors have a zero cross product, so it gives no axis to turn about and one has to
    // be picked.
    ExpectNear(Vector3{0, 0, -1}, Quaternion::FromToRotation({0, 0, 1}, {0, 0, -1}) * Vector3{0, 0, 1});
    // The target is 3 long, but the result keeps length 1: only directions count.
    ExpectNear(Vector3{0, 1, 0}, Quaternion::FromToRotation({1, 0, 0}, {0, 3, 0}) * Vector3{1, 0, 0});
}

TEST(Rotation, SlerpHalfWayIsHalfTheAngle)
{
    const Quaternion half = Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 0.5f);
    EXPECT_NEAR(45.0f, Quaternion::Angle(Quaternion::identity(), half), 1e-3f);
}

TEST(Matrix, TrsInverseUndoesIt)
{
    const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 0.5f, 3});
    const Vector3 p{-4, 5, 0.25f};
    ExpectNear(p, m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)));
}

TEST(Matrix, PerspectiveMapsNearAndFarToTheDepthRange)
{
    const Matrix4x4 proj = Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 100);
    // Needs the full MultiplyPoint, which divides by w. The view looks along -z, so the near plane
    // is at z = -0.3 and maps to -1.
    EXPECT_NEAR(-1.0f, proj.MultiplyPoint({0, 0, -0.3f}).z, 1e-4f);
    EXPECT_NEAR(1.0f, proj.MultiplyPoint({0, 0, -100}).z, 1e-3f);
}

TEST(Rounding, HalvesGoToTheEvenNeighbour)
{
    struct Case {
        float in, out;
    };
    // The values just beside 2.5 show that only exact halves go to the even neighbour. Negative
    // zero compares equal to 0, so -0.5 passes either way.
    for (Case c : {Case{0.5f, 0}, Case{1.5f, 2}, Case{2.5f, 2}, Case{3.5f, 4}, Case{-0.5f, 0}, Case{-1.5f, -2},
                   Case{-2.5f, -2}, Case{2.4999f, 2}, Case{2.5001f, 3}, Case{1234.5f, 1234}, Case{7.0f, 7}}) {
        EXPECT_EQ(c.out, Mathf::Round(c.in)) << c.in;
    }
    EXPECT_EQ(2, Mathf::RoundToInt(2.5f));
}

TEST(SmoothDamp, ReachesTargetWithoutOvershoot)
{
    float value = 0.0f;
    float velocity = 0.0f;
    float highest = 0.0f;
    for (int i = 0; i < 240; ++i) {
        // The velocity is passed by reference and carries over from call to call, so it must not
        // be reset within the loop.
        value = Mathf::SmoothDamp(value, 1.0f, velocity, 0.1f, 1.0f / 60.0f);
        // Keeps the peak, because an overshoot that settled back would not show in the final
        // value.
        highest = std::max(highest, value);
    }
    EXPECT_NEAR(1.0f, value, 1e-3f);
    EXPECT_LE(highest, 1.0f);
}

TEST(MoveTowards, StopsAtTheTarget)
{
    // Only 0.1 is left, so a full step of 0.5 would pass the target and has to be cut short.
    EXPECT_EQ(1.0f, Mathf::MoveTowards(0.9f, 1.0f, 0.5f));
    EXPECT_FLOAT_EQ(0.5f, Mathf::MoveTowards(0.0f, 1.0f, 0.5f));
    ExpectNear({0, 0, 1}, Vector3::MoveTowards({0, 0, 0}, {0, 0, 1}, 5));
}

} // namespace
} // namespace bd
