/*
 * Measures on which frame each kind of routine wait ends, and when routines stop for good. Waiter
 * stores the frame count as each wait finishes, and the tests start a routine, step a known number
 * of frames and compare. StartCoroutine runs a body up to its first wait at once, and later parts
 * run inside engine steps. With a new engine the first step is frame 1, so the expected numbers
 * follow from step counts at 60 frames a second.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/engine/Time.h"
#include "tests/support/EngineTestSupport.h"

namespace bd {
namespace {
using test::kFrame;
using test::StepFrames;

// Counts how far each kind of wait got, and on which frame it ended.
class Waiter : public Component {
public:
    // -1 means the wait has not ended yet; it cannot be mistaken for a frame number here.
    int scaledFrame = -1;
    int realtimeFrame = -1;
    int nextFrame = -1;
    int endOfFrame = -1;
    int steps = 0;

    Routine Scaled(float seconds)
    {
        co_await WaitForSeconds{seconds};
        scaledFrame = Time::frameCount();
    }
    Routine Realtime(float seconds)
    {
        co_await WaitForSecondsRealtime{seconds};
        realtimeFrame = Time::frameCount();
    }
    Routine Frames()
    {
        co_await NextFrame{};
        nextFrame = Time::frameCount();
        co_await WaitForEndOfFrame{};
        endOfFrame = Time::frameCount();
    }
    Routine Forever()
    {
        for (;;) {
            // Counted before the wait, so starting the routine already adds one.
            ++steps;
            co_await NextFrame{};
        }
    }
};

struct RoutineFixture : ::testing::Test {
    // Must stay ahead of `waiter`, whose initialiser uses it; members are initialised in the order
    // they are declared.
    Engine engine;
    Waiter* waiter = engine.activeScene().CreateGameObject("Waiter").AddComponent<Waiter>();
};

TEST_F(RoutineFixture, ScaledWaitEndsOnTheFrameItsTimeIsReached)
{
    engine.Step(kFrame);
    // Started on frame 1, and 5 seconds are 300 frames, so the wait ends on frame 301. After 299
    // more steps the count is 300, one frame short.
    waiter->StartCoroutine(waiter->Scaled(5.0f));
    StepFrames(engine, 299);
    EXPECT_EQ(-1, waiter->scaledFrame);
    engine.Step(kFrame);
    EXPECT_EQ(301, waiter->scaledFrame);
}

TEST_F(RoutineFixture, TimeScaleZeroHoldsScaledWaitsButNotRealTimeOnes)
{
    waiter->StartCoroutine(waiter->Scaled(1.0f));
    waiter->StartCoroutine(waiter->Realtime(1.0f));
    // Stops game time only. The real-time wait still ends after 60 steps, on frame 60, while the
    // scaled one has made no progress after 120.
    Time::SetTimeScale(0.0f);
    StepFrames(engine, 120);
    EXPECT_EQ(-1, waiter->scaledFrame) << "a paused game holds game-time waits";
    EXPECT_EQ(60, waiter->realtimeFrame);

    Time::SetTimeScale(1.0f);
    // The scaled wait needs its whole second from here, so it ends on frame 120 + 60 = 180.
    StepFrames(engine, 60);
    EXPECT_EQ(180, waiter->scaledFrame);
}

TEST_F(RoutineFixture, FrameWaitsResumeInTheirPhase)
{
    waiter->StartCoroutine(waiter->Frames());
    engine.Step(kFrame);
    EXPECT_EQ(1, waiter->nextFrame);
    EXPECT_EQ(1, waiter->endOfFrame) << "end of frame comes after the frame it was asked in";
}

TEST(LongRunTest, FramesCountPastTwoToThe31AndFrameWaitsStillResume)
{
    constexpr std::int64_t kLast32 = std::numeric_limits<std::int32_t>::max();
    Engine::Settings settings;
    // The first step counts up from this value, so it runs as the largest 32-bit frame number and
    // the next two go past it.
    settings.firstFrame = kLast32 - 1;
    Engine engine(settings);
    struct Counter : Component {
        std::vector<std::int64_t> seen;
        Routine Run()
        {
            for (;;) {
                co_await NextFrame{};
                seen.push_back(Time::frameCount());
                co_await WaitForEndOfFrame{};
                seen.push_back(Time::frameCount());
            }
        }
    };
    Counter* counter = engine.activeScene().CreateGameObject("Counter").AddComponent<Counter>();
    counter->StartCoroutine(counter->Run());
    StepFrames(engine, 3);
    EXPECT_EQ(Time::frameCount(), kLast32 + 2);
    // Each frame appears twice, once for the NextFrame wait and once for the end-of-frame wait. A
    // count cut to 32 bits would break the sequence after the first pair.
    EXPECT_EQ(counter->seen, (std::vector<std::int64_t>{kLast32, kLast32, kLast32 + 1, kLast32 + 1, kLast32 + 2,
                                                         kLast32 + 2}));
}

TEST_F(RoutineFixture, ZeroSecondWaitStillWaitsOneFrame)
{
    engine.Step(kFrame);
    waiter->StartCoroutine(waiter->Scaled(0.0f));
    EXPECT_EQ(-1, waiter->scaledFrame);
    engine.Step(kFrame);
    // Started on frame 1 and finished on frame 2: zero seconds have passed at once, but the
    // routine is resumed no earlier than the next step.
    EXPECT_EQ(2, waiter->scaledFrame);
}

TEST_F(RoutineFixture, DeactivationAndDestructionStopRoutines)
{
    waiter->StartCoroutine(waiter->Forever());
    StepFrames(engine, 3);
    // One step from starting the routine and three from the frames.
    EXPECT_EQ(4, waiter->steps);

    waiter->gameObject().SetActive(false);
    // Switching straight back on leaves no frame in between, so the routine must be dropped by the
    // deactivation itself.
    waiter->gameObject().SetActive(true);
    StepFrames(engine, 3);
    EXPECT_EQ(4, waiter->steps) << "a deactivated object's routines are gone for good";
    EXPECT_EQ(0u, engine.routineCount());

    waiter->StartCoroutine(waiter->Forever());
    // Only queued here, so the routine may still run in the coming frame; it must be gone once the
    // object is torn down.
    Destroy(&waiter->gameObject());
    StepFrames(engine, 3);
    EXPECT_EQ(0u, engine.routineCount());
}

TEST_F(RoutineFixture, StopAllCoroutinesFromInsideARoutine)
{
    struct SelfStopper : Component {
        int after = 0;
        Routine Run()
        {
            co_await NextFrame{};
            // Stops the very routine that is running. The body carries on to its next wait and is
            // not resumed from there.
            StopAllCoroutines();
            co_await NextFrame{};
            ++after;
        }
    };
    auto* stopper = engine.activeScene().CreateGameObject("Stopper").AddComponent<SelfStopper>();
    stopper->StartCoroutine(stopper->Run());
    StepFrames(engine, 4);
    EXPECT_EQ(0, stopper->after);
    EXPECT_EQ(0u, engine.routineCount());
}

TEST_F(RoutineFixture, InactiveObjectCannotStartARoutine)
{
    waiter->gameObject().SetActive(false);
    LogCapture log;
    // The refusal shows in two ways: the returned value tests as false, and a log line names the
    // reason.
    EXPECT_FALSE(waiter->StartCoroutine(waiter->Forever()));
    EXPECT_TRUE(log.contains("inactive"));
}

} // namespace
} // namespace bd
