/*
 * Runs a looping tween and forty finite ones to their end and checks that stepping them makes no
 * heap allocation.
 */
#include <gtest/gtest.h>

#include "tests/support/TweenTestSupport.h"
#include "tests/support/CountingAllocator.h"

namespace bd {
namespace {

TEST(TweenAllocationTest, RunningAndFinishingTweensAllocatesNothing)
{
    Engine engine;
    GameObject& button = engine.activeScene().CreateGameObject("PlayBtn");
    float sum = 0.0f;
    int completions = 0;
    Tween::ScaleTo(button, Vector3::one(), 0.8f).setLoopPingPong();
    for (int i = 0; i < 20; ++i) {
        GameObject& note = engine.activeScene().CreateGameObject("Note");
        // The longest move lasts 0.2 + 0.1 * 19 = 2.1 s, well within the 10 s stepped below.
        Tween::MoveTo(note, {0.0f, 0.01f * static_cast<float>(i), 0.0f}, 0.2f + 0.1f * static_cast<float>(i))
            .setOnComplete([&completions] { ++completions; });
        Tween::Value(note, 0.0f, 1.0f, 0.5f, [&sum](float v) { sum += v; });
    }
    // Read after the setup, because creating objects and tweens may allocate.
    const long before = test::AllocationCount();
    test::StepFrames(engine, 600, 1.0f / 60.0f);
    EXPECT_EQ(test::AllocationCount() - before, 0);
    EXPECT_EQ(completions, 20);
    EXPECT_TRUE(Tween::IsTweening(button));
}

} // namespace
} // namespace bd
