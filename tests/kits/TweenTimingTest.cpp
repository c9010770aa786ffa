#include <gtest/gtest.h>

#include "platform/engine/Component.h"
#include "platform/engine/Time.h"
#include "tests/support/TweenTestSupport.h"

namespace bd {
namespace {

class Timer : public Component {
public:
    int doneFrame = -1;
    Routine Wait(float seconds)
    {
        co_await WaitForSeconds{seconds};
        doneFrame = Time::frameCount();
    }
};

// A tween and a scaled wait of the same length, started together, end on the same
// frame: the frame whose time reaches the length (36 frames for 0.6 s at 60 fps), not
// one later because the tween's float clock fell a hair short.
TEST(TweenTiming, ATweenEndsOnTheSameFrameAsAWaitOfTheSameLength)
{
    struct Case {
        float dt;
        float seconds;
        int frames;
    };
    for (const Case c : {Case{1.0f / 60.0f, 0.6f, 36}, Case{0.02f, 0.6f, 30}, Case{0.03f, 0.6f, 20}}) {
        SCOPED_TRACE(c.dt);
        Engine engine;
        GameObject& object = engine.activeScene().CreateGameObject("Cash");
        Timer* timer = object.AddComponent<Timer>();
        engine.Step(c.dt);
        const int start = Time::frameCount();
        int tweenDone = -1;
        Tween::MoveTo(object, {1, 0, 0}, c.seconds).setOnComplete([&] { tweenDone = Time::frameCount(); });
        timer->StartCoroutine(timer->Wait(c.seconds));
        test::StepFrames(engine, c.frames + 2, c.dt);
        EXPECT_EQ(c.frames, timer->doneFrame - start);
        EXPECT_EQ(c.frames, tweenDone - start);
    }
}

} // namespace
} // namespace bd
