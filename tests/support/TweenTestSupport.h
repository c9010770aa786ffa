#pragma once
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/kits/Tween.h"
#include "platform/math/Vector3.h"
#include "tests/support/FrameTime.h"

namespace bd::test {

inline void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A fresh engine with one object to tween.
class TweenWorld : public ::testing::Test {
protected:
    Engine engine;
    GameObject& object = engine.activeScene().CreateGameObject("Cash");
};

} // namespace bd::test
