/*
 * Counts allocations across 600 frames with 200 updating components, 20 timed routines and a frame
 * hook, and expects none once the engine has settled.
 */
#include <gtest/gtest.h>

#include "platform/engine/Time.h"
#include "tests/support/EngineTestSupport.h"
#include "tests/support/CountingAllocator.h"

namespace bd {
namespace {

class Ticker : public Component {
public:
    float total = 0.0f;
    void Update() override { total += Time::deltaTime(); }
    void LateUpdate() override { total -= 0.0f; }
    Routine Tick()
    {
        for (;;) {
            // At 60 frames a second this wait renews about every six frames, so the measured
            // stretch covers many renewals.
            co_await WaitForSeconds{0.1f};
            total += 1.0f;
        }
    }
};

TEST(FrameAllocation, ARunningFrameAllocatesNothing)
{
    Engine engine;
    for (int i = 0; i < 200; ++i) {
        Ticker* ticker = engine.activeScene().CreateGameObject("Ticker").AddComponent<Ticker>();
        if (i % 10 == 0) {
            ticker->StartCoroutine(ticker->Tick());
        }
    }
    engine.AddFrameHook(FramePhase::Update, [] {});
    test::StepFrames(engine, 30); // warm up: starts, first list growth

    // Taken after the warm-up, so setup costs stay out of the comparison.
    const long before = test::AllocationCount();
    test::StepFrames(engine, 600);
    EXPECT_EQ(before, test::AllocationCount());
}

} // namespace
} // namespace bd
