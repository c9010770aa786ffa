#pragma once
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/kits/Tween.h"
#include "platform/math/Vector3.h"
#include "tests/support/FrameTime.h"
#include "tests/support/VectorExpect.h"

namespace bd::test {

// A fresh engine with one object to tween.
class TweenWorld : public ::testing::Test {
protected:
    Engine engine;
    GameObject& object = engine.activeScene().CreateGameObject("Cash");
};

} // namespace bd::test
