#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/kits/TweenTestSupport.h"

// Counts every allocation of this test binary so a test can assert that running
// tweens allocate nothing frame after frame.
namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size)
{
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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
        Tween::MoveTo(note, {0.0f, 0.01f * static_cast<float>(i), 0.0f}, 0.2f + 0.1f * static_cast<float>(i))
            .setOnComplete([&completions] { ++completions; });
        Tween::Value(note, 0.0f, 1.0f, 0.5f, [&sum](float v) { sum += v; });
    }
    const long before = allocations.load();
    test::StepFrames(engine, 600, 1.0f / 60.0f);
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_EQ(completions, 20);
    EXPECT_TRUE(Tween::IsTweening(button));
}

} // namespace
} // namespace bd
