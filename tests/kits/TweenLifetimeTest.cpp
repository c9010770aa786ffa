// A tween must never write an object after it has been freed. These cases free the
// object every way the engine can; run them under the sanitizer build as well.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/kits/Tweens.h"
#include "tests/support/TweenTestSupport.h"

namespace bd {
namespace {

using test::StepFrames;

// One way of freeing the object. Each function gets the engine, the object and its parent, and
// uses just the one it needs.
struct FreeCase {
    std::string name;
    std::function<void(Engine&, GameObject& object, GameObject& parent)> free;
};

TEST(TweenLifetimeTest, TweenOfAFreedObjectIsDroppedWithoutCompletion)
{
    const FreeCase cases[] = {
        {"destroyed", [](Engine&, GameObject& object, GameObject&) { Destroy(&object); }},
        {"parent destroyed", [](Engine&, GameObject&, GameObject& parent) { Destroy(&parent); }},
        {"scene replaced", [](Engine& engine, GameObject&, GameObject&) { engine.RequestLoad("Next"); }},
    };
    for (const FreeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        engine.RegisterScene("Next", 1, nullptr);
        // The control: it sits in the persistent scene, so replacing the active scene leaves it
        // alone, and its tween must finish in all the cases.
        GameObject& survivor = engine.persistentScene().CreateGameObject("Music");
        GameObject& parent = engine.activeScene().CreateGameObject("Counter");
        GameObject& object = engine.activeScene().CreateGameObject("Cash", &parent.transform());
        // Shared by the doomed object's move and the survivor's, so a final count of 1 means that
        // the doomed one never completed.
        int completions = 0;
        float lastValue = 0.0f;
        Tween::MoveTo(object, {1.0f, 0.0f, 0.0f}, 1.0f).setOnComplete([&] { ++completions; });
        Tween::ScaleTo(object, {2.0f, 2.0f, 2.0f}, 1.0f).setLoopPingPong();
        Tween::Value(object, 0.0f, 1.0f, 1.0f, [&](float v) { lastValue = v; });
        Tween::MoveTo(survivor, {0.0f, 1.0f, 0.0f}, 1.0f).setOnComplete([&] { ++completions; });
        engine.Step(0.25f);

        // This only asks for the removal. The object lasts through the next step, which is why the
        // value still advances from 0.25 to 0.5.
        c.free(engine, object, parent);
        engine.Step(0.25f); // still alive this frame: its tweens may write it
        EXPECT_FLOAT_EQ(lastValue, 0.5f);
        // Three tweens of the freed object are gone, and the survivor's is left.
        EXPECT_EQ(Tween::RunningCount(), 1);

        // Two more seconds, longer than the one-second tweens, so a tween that was still attached
        // would show up in the value or the count.
        StepFrames(engine, 8, 0.25f);
        EXPECT_FLOAT_EQ(lastValue, 0.5f);
        EXPECT_EQ(completions, 1); // the survivor's only
        EXPECT_EQ(survivor.transform().position(), (Vector3{0.0f, 1.0f, 0.0f}));
    }
}

TEST(TweenLifetimeTest, CompletionMayDestroyItsOwnObject)
{
    // The cash counter's note: flies back, then goes away.
    Engine engine;
    GameObject& note = engine.activeScene().CreateGameObject("Note");
    // Completes in the first step, while the endless scale tween below is still running on the
    // same object. That one has no end of its own and must go with the note.
    Tween::MoveTo(note, {0.0f, 0.0f, 1.0f}, 0.25f).setOnComplete([&] { Destroy(&note); });
    Tween::ScaleTo(note, {2.0f, 2.0f, 2.0f}, 0.5f).setLoopPingPong();
    StepFrames(engine, 4, 0.25f);
    EXPECT_EQ(engine.activeScene().Find("Note"), nullptr);
    EXPECT_EQ(Tween::RunningCount(), 0);
}

TEST(TweenLifetimeTest, DestroyingTheEngineWithRunningTweensIsClean)
{
    // Each round destroys its engine with a move a quarter done. The second round then shows that
    // nothing of the first engine's tweens carries over into a new one.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Engine engine;
        GameObject& object = engine.activeScene().CreateGameObject("Cash");
        // Must come before the first tween is started, since the check expects that this engine
        // has no runner yet.
        EXPECT_EQ(Tweens::Of(engine), nullptr) << "an earlier engine's runner was taken for this one";
        EXPECT_FALSE(Tween::IsTweening(object));
        Tween::MoveTo(object, {4.0f, 0.0f, 0.0f}, 1.0f).setOnComplete([] {});
        engine.Step(0.25f);
        // A quarter of the one-second move to x = 4.
        EXPECT_EQ(object.transform().position(), (Vector3{1.0f, 0.0f, 0.0f}));
        EXPECT_EQ(Tween::RunningCount(), 1);
    }
}

TEST(TweenLifetimeTest, StartingOnAnObjectBeingFreedIsRefused)
{
    // Tries to start a tween from inside its own object's destruction, the last moment at which
    // game code can still reach the object.
    struct LastWish : Component {
        void OnDestroy() override { tried = Tween::MoveTo(gameObject(), {1.0f, 0.0f, 0.0f}, 1.0f); }
        TweenHandle tried;
    };
    Engine engine;
    GameObject& object = engine.activeScene().CreateGameObject("Cash");
    object.AddComponent<LastWish>();
    // Has to exist before the step that carries out the destruction, or the message would be
    // missed.
    LogCapture log;
    Destroy(&object);
    engine.Step(0.25f);
    EXPECT_TRUE(log.contains("being destroyed"));
    // The refused start must leave nothing registered that could later write to the freed object.
    EXPECT_EQ(Tween::RunningCount(), 0);
}

} // namespace
} // namespace bd
