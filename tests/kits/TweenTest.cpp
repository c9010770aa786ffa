/*
 * Pins down what tweens do over time: easing, spaces, completion, looping, cancelling, time scale
 * and handles. The tests start tweens on the fixture's object or on extra ones, advance the engine
 * by fixed frame times and compare the state with values worked out by hand. A new tween first
 * moves in the step after its start, and completions run inside a step, where they may start or
 * cancel tweens. Most expectations rest on linear progress, which is what a tween uses when no
 * ease is set.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Time.h"
#include "tests/support/TweenTestSupport.h"

namespace bd {
namespace {

using test::ExpectNear;
using test::StepFrames;
using TweenTest = test::TweenWorld;

// Eased progress at a quarter and at half of the time, worked out by hand from each curve.
struct EaseCase {
    Ease ease;
    float atQuarter;
    float atHalf;
};

TEST_F(TweenTest, MoveFollowsItsEaseAndLandsExactlyOnTheTarget)
{
    // For example, InQuad at a quarter is 0.25 * 0.25 = 0.0625, OutQuad is 1 - 0.75 * 0.75 =
    // 0.4375 and InOutQuad is 2 * 0.0625 = 0.125.
    const EaseCase cases[] = {
        {Ease::Linear, 0.25f, 0.5f},
        {Ease::InQuad, 0.0625f, 0.25f},
        {Ease::OutQuad, 0.4375f, 0.75f},
        {Ease::InOutQuad, 0.125f, 0.5f},
        {Ease::OutBack, 0.817410f, 1.087698f}, // overshoots past the target at half
        {Ease::InOutSine, 0.146447f, 0.5f},
    };
    for (const EaseCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        // The previous case left the object on the target, so each one starts again from the same
        // place.
        object.transform().setPosition({1.0f, 2.0f, 3.0f});
        Tween::MoveTo(object, {5.0f, 2.0f, -1.0f}, 1.0f).setEase(c.ease);
        engine.Step(0.25f);
        // The move is +4 in x and -4 in z. With InQuad the first check expects x = 1.25 and z =
        // 2.75, and y must stay at 2.
        ExpectNear(object.transform().position(), {1.0f + 4.0f * c.atQuarter, 2.0f, 3.0f - 4.0f * c.atQuarter});
        engine.Step(0.25f);
        ExpectNear(object.transform().position(), {1.0f + 4.0f * c.atHalf, 2.0f, 3.0f - 4.0f * c.atHalf});
        StepFrames(engine, 3, 0.25f); // one past the end: no overshoot left over
        // Exact comparison on purpose: the end must be the target itself, not a rounded sum of
        // steps.
        EXPECT_EQ(object.transform().position(), (Vector3{5.0f, 2.0f, -1.0f}));
        EXPECT_FALSE(Tween::IsTweening(object));
    }
}

TEST_F(TweenTest, MoveToIsWorldSpaceAndMoveLocalIsParentSpace)
{
    GameObject& counter = engine.activeScene().CreateGameObject("Counter");
    // With the parent at x = 10, local (2, 1, 0) and world (12, 1, 0) are the same point, so both
    // tweens must end there although their targets differ.
    counter.transform().setPosition({10.0f, 0.0f, 0.0f});
    object.transform().SetParent(&counter.transform(), false);
    GameObject& other = engine.activeScene().CreateGameObject("Other", &counter.transform());

    Tween::MoveTo(object, {12.0f, 1.0f, 0.0f}, 0.5f);
    Tween::MoveLocal(other, {2.0f, 1.0f, 0.0f}, 0.5f);
    StepFrames(engine, 2, 0.25f);

    ExpectNear(object.transform().position(), {12.0f, 1.0f, 0.0f});
    ExpectNear(object.transform().localPosition(), {2.0f, 1.0f, 0.0f});
    ExpectNear(other.transform().position(), {12.0f, 1.0f, 0.0f});
}

TEST_F(TweenTest, CompletionRunsOnceAfterTheFinalValue)
{
    // A length of zero must still deliver the target and a single completion.
    for (const float seconds : {0.5f, 0.0f}) {
        SCOPED_TRACE(seconds);
        object.transform().setPosition({});
        std::vector<Vector3> seenAtCompletion;
        Tween::MoveTo(object, {0.0f, 0.0f, 2.0f}, seconds).setOnComplete([&] {
            seenAtCompletion.push_back(object.transform().position());
        });
        // One second of frames, twice the longer tween, so a second completion would have time to
        // show.
        StepFrames(engine, 10, 0.1f);
        ASSERT_EQ(seenAtCompletion.size(), 1u);
        EXPECT_EQ(seenAtCompletion[0], (Vector3{0.0f, 0.0f, 2.0f}));
    }
}

TEST_F(TweenTest, TweenStartedInsideAFrameWaitsForTheNextOne)
{
    // The cash counter's pattern: move back, then chain a second move from the completion.
    std::vector<std::string> journal;
    Tween::MoveTo(object, {1.0f, 0.0f, 0.0f}, 0.5f).setOnComplete([&] {
        journal.push_back("first");
        Tween::MoveTo(object, {1.0f, 1.0f, 0.0f}, 0.5f).setOnComplete([&] { journal.push_back("second"); });
    });
    // The first move ends in the second of these frames, and the chained one starts in that same
    // frame. It must not advance yet, so y is still 0.
    StepFrames(engine, 2, 0.25f);
    EXPECT_EQ(journal, std::vector<std::string>{"first"});
    ExpectNear(object.transform().position(), {1.0f, 0.0f, 0.0f});
    EXPECT_TRUE(Tween::IsTweening(object));

    engine.Step(0.25f);
    // The first frame of the chained move covers 0.25 of 0.5 s, hence half of the way.
    ExpectNear(object.transform().position(), {1.0f, 0.5f, 0.0f});
    engine.Step(0.25f);
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second"}));
}

TEST_F(TweenTest, NewerTweenOnTheSameObjectWins)
{
    Tween::MoveTo(object, {4.0f, 0.0f, 0.0f}, 1.0f);
    engine.Step(0.25f); // x = 1
    // Starts at x = 1 and also ends there, so it holds the object still. The older tween would put
    // it at x = 2 in the next step, which makes the winner visible.
    Tween::MoveTo(object, {1.0f, 0.0f, 0.0f}, 0.5f);
    engine.Step(0.25f);
    ExpectNear(object.transform().position(), {1.0f, 0.0f, 0.0f});
}

TEST_F(TweenTest, PingPongScaleGoesToTheTargetAndBackForever)
{
    // The play button: from the scale the scene gave it to (1, 1, 1) over 0.8 s, then back.
    object.transform().setLocalScale({0.8f, 0.8f, 0.8f});
    int completions = 0;
    Tween::ScaleTo(object, Vector3::one(), 0.8f).setLoopPingPong().setOnComplete([&] { ++completions; });

    struct Sample {
        int frames; // of 0.1 s since the start
        float scale;
    };
    // One way takes 8 frames and changes the scale by 0.2, or 0.025 a frame. Frame 12 is thus
    // half-way back, and frame 16 is at the start again.
    const Sample samples[] = {{4, 0.9f}, {8, 1.0f}, {12, 0.9f}, {16, 0.8f}, {20, 0.9f}, {24, 1.0f}};
    int frame = 0;
    for (const Sample& s : samples) {
        // Samples count from the start, so only the frames since the last sample are stepped.
        StepFrames(engine, s.frames - frame, 0.1f);
        frame = s.frames;
        EXPECT_NEAR(object.transform().localScale().x, s.scale, 1e-4f) << "after " << s.frames << " frames";
    }

    // Hours later it still breathes between the two scales.
    float lowest = 2.0f;
    float highest = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        engine.Step(0.1f);
        lowest = std::min(lowest, object.transform().localScale().y);
        highest = std::max(highest, object.transform().localScale().y);
    }
    // A frame moves the scale by 0.025, so this tolerance demands that some frame still lands
    // almost exactly on each end after 20000 frames.
    EXPECT_NEAR(lowest, 0.8f, 1e-3f);
    EXPECT_NEAR(highest, 1.0f, 1e-3f);
    EXPECT_TRUE(Tween::IsTweening(object));
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, CountedPingPongEndsBackAtTheStart)
{
    object.transform().setLocalScale({0.5f, 0.5f, 0.5f});
    int completions = 0;
    // The count is in round trips: 2 * (0.5 s out + 0.5 s back) = 2 s, which is 8 frames of 0.25
    // s. Seven must not complete it.
    Tween::ScaleTo(object, Vector3::one(), 0.5f).setLoopPingPong(2).setOnComplete([&] { ++completions; });
    StepFrames(engine, 7, 0.25f);
    EXPECT_EQ(completions, 0);
    engine.Step(0.25f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(object.transform().localScale(), (Vector3{0.5f, 0.5f, 0.5f}));
}

TEST_F(TweenTest, CancelStopsTweensWhereTheyAreWithoutCompletion)
{
    GameObject& button = engine.activeScene().CreateGameObject("PlayBtn");
    int completions = 0;
    float lastValue = -1.0f;
    Tween::MoveTo(object, {4.0f, 0.0f, 0.0f}, 1.0f).setOnComplete([&] { ++completions; });
    Tween::ScaleTo(button, {2.0f, 2.0f, 2.0f}, 1.0f).setLoopPingPong().setOnComplete([&] { ++completions; });
    Tween::Value(button, 0.0f, 1.0f, 1.0f, [&](float v) { lastValue = v; }).setOnComplete([&] { ++completions; });
    // Half-way through all three tweens: x = 2, scale 1.5 and value 0.5. These are the numbers
    // that must still hold after the cancels.
    engine.Step(0.5f);

    Tween::Cancel(object);
    EXPECT_FALSE(Tween::IsTweening(object));
    EXPECT_TRUE(Tween::IsTweening(button));

    Tween::CancelAll();
    EXPECT_EQ(Tween::RunningCount(), 0);
    // Longer than any of the tweens had left, so one that survived would move something or
    // complete.
    StepFrames(engine, 10, 0.25f);
    ExpectNear(object.transform().position(), {2.0f, 0.0f, 0.0f});
    ExpectNear(button.transform().localScale(), {1.5f, 1.5f, 1.5f});
    EXPECT_FLOAT_EQ(lastValue, 0.5f);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, CompletionMayCancelEverythingIncludingNewTweens)
{
    GameObject& other = engine.activeScene().CreateGameObject("Other");
    int otherCompletions = 0;
    Tween::MoveTo(other, {1.0f, 0.0f, 0.0f}, 1.0f).setOnComplete([&] { ++otherCompletions; });
    // Runs in the first step, while the runner is still handling tweens. The cancel must cover the
    // move started one line before it as well as the other object's, which has gone a quarter of
    // its way.
    Tween::MoveTo(object, {1.0f, 0.0f, 0.0f}, 0.25f).setOnComplete([&] {
        Tween::MoveTo(object, {9.0f, 0.0f, 0.0f}, 0.25f);
        Tween::CancelAll();
    });
    StepFrames(engine, 8, 0.25f);
    ExpectNear(object.transform().position(), {1.0f, 0.0f, 0.0f});
    ExpectNear(other.transform().position(), {0.25f, 0.0f, 0.0f});
    EXPECT_EQ(otherCompletions, 0);
    EXPECT_EQ(Tween::RunningCount(), 0);
}

TEST_F(TweenTest, TimeScaleZeroHoldsTweensUnlessTheyIgnoreIt)
{
    GameObject& popup = engine.activeScene().CreateGameObject("Popup");
    Tween::MoveTo(object, {4.0f, 0.0f, 0.0f}, 1.0f);
    Tween::MoveTo(popup, {4.0f, 0.0f, 0.0f}, 1.0f).setIgnoreTimeScale();
    engine.Step(0.25f);

    Time::SetTimeScale(0.0f);
    // Five seconds of frames: enough for the popup to finish, while the scaled tween stays at x =
    // 1.
    StepFrames(engine, 20, 0.25f);
    ExpectNear(object.transform().position(), {1.0f, 0.0f, 0.0f});
    ExpectNear(popup.transform().position(), {4.0f, 0.0f, 0.0f});

    Time::SetTimeScale(1.0f);
    engine.Step(0.25f);
    // Carries on from where it was held, with no jump for the time spent at scale zero.
    ExpectNear(object.transform().position(), {2.0f, 0.0f, 0.0f});
}

TEST_F(TweenTest, HandleOutlivesItsTweenHarmlessly)
{
    TweenHandle handle = Tween::MoveTo(object, {1.0f, 0.0f, 0.0f}, 0.25f);
    EXPECT_TRUE(handle.isActive());
    engine.Step(0.25f);
    EXPECT_FALSE(handle.isActive());
    // A later tween must not be reached through the stale handle.
    TweenHandle next = Tween::MoveTo(object, {2.0f, 0.0f, 0.0f}, 0.5f);
    // Calls on a finished handle must do nothing, and can still be chained. If they reached the
    // new tween, it would be cancelled and x would stay at 1 instead of reaching 1.5.
    handle.setEase(Ease::OutBack).setLoopPingPong().cancel();
    engine.Step(0.25f);
    ExpectNear(object.transform().position(), {1.5f, 0.0f, 0.0f});
    EXPECT_TRUE(next.isActive());
}

} // namespace
} // namespace bd
