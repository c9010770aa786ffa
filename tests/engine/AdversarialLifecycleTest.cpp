#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Time.h"
#include "tests/support/EngineTestSupport.h"

// Lifecycle under callbacks that change the world while the engine walks it: objects
// leaving a hierarchy mid-walk, objects made while a scene is being torn down, hooks
// that remove themselves. Run under the sanitizer build, where a dangling pointer fails.

namespace bd {
namespace {
using test::kFrame;
using test::Count;
using test::StepFrames;
using Journal = std::vector<std::string>;

// Runs a callback from one lifecycle hook, then journals like Journaled.
class Reacting : public test::Journaled {
public:
    Reacting(Journal& journal, std::function<void(Reacting&)> onDisable, std::function<void(Reacting&)> onDestroy = {})
        : Journaled(journal), onDisable_(std::move(onDisable)), onDestroy_(std::move(onDestroy))
    {
    }
    void OnDisable() override
    {
        Journaled::OnDisable();
        if (onDisable_) {
            onDisable_(*this);
        }
    }
    void OnDestroy() override
    {
        Journaled::OnDestroy();
        if (onDestroy_) {
            onDestroy_(*this);
        }
    }

private:
    std::function<void(Reacting&)> onDisable_;
    std::function<void(Reacting&)> onDestroy_;
};

void LeaveParent(Reacting& self) { self.transform().SetParent(nullptr); }

// A child that leaves its parent in OnDisable (a pooled effect going back to the pool)
// must not make the parent's walk skip the next sibling.
TEST(HierarchyWalk, AChildLeavingItsParentInOnDisableDoesNotHideItsSibling)
{
    Journal journal;
    Engine engine;
    Scene& scene = engine.activeScene();
    GameObject& parent = scene.CreateGameObject("Parent");
    GameObject& leaver = scene.CreateGameObject("Leaver", &parent.transform());
    leaver.AddComponent<Reacting>(journal, [](Reacting& self) {
        if (self.transform().parent() != nullptr) {
            LeaveParent(self);
        }
    });
    GameObject& sibling = scene.CreateGameObject("Sibling", &parent.transform());
    sibling.AddComponent<test::Journaled>(journal);
    engine.Step(kFrame);

    parent.SetActive(false);
    EXPECT_FALSE(sibling.activeInHierarchy());
    EXPECT_EQ(1, Count(journal, "Sibling.OnDisable"));
    journal.clear();
    engine.Step(kFrame);
    EXPECT_EQ(0, Count(journal, "Sibling.Update")) << "a child of an inactive parent must not update";
    EXPECT_EQ(1, Count(journal, "Leaver.Update")) << "the leaver is a live root now";
}

// The same during destruction: the sibling must be destroyed with its parent, not
// left behind pointing at a freed parent.
TEST(HierarchyWalk, AChildLeavingItsDyingParentDoesNotSaveItsSibling)
{
    Journal journal;
    Engine engine;
    Scene& scene = engine.activeScene();
    GameObject& parent = scene.CreateGameObject("Parent");
    scene.CreateGameObject("Leaver", &parent.transform()).AddComponent<Reacting>(journal, LeaveParent);
    GameObject& sibling = scene.CreateGameObject("Sibling", &parent.transform());
    sibling.AddComponent<test::Journaled>(journal);
    engine.Step(kFrame);

    Destroy(&parent);
    engine.Step(kFrame);
    EXPECT_EQ(1, Count(journal, "Sibling.OnDestroy"));
    EXPECT_EQ(nullptr, scene.Find("Sibling"));
    journal.clear();
    StepFrames(engine, 2);
    EXPECT_EQ(0, Count(journal, "Sibling.Update"));
}

TEST(HierarchyWalk, NothingCanBeParentedUnderADestroyedObject)
{
    Journal journal;
    Engine engine;
    Scene& scene = engine.activeScene();
    GameObject& dying = scene.CreateGameObject("Dying");
    GameObject* orphan = nullptr;
    dying.AddComponent<Reacting>(journal, nullptr, [&](Reacting& self) {
        LogCapture log;
        orphan = &scene.CreateGameObject("Orphan", &self.transform());
        EXPECT_TRUE(log.contains("destroyed"));
    });
    Destroy(&dying);
    engine.Step(kFrame);
    ASSERT_NE(nullptr, orphan);
    EXPECT_EQ(nullptr, orphan->transform().parent());
    EXPECT_EQ(orphan, scene.Find("Orphan"));
    engine.Step(kFrame);
    EXPECT_EQ(orphan->transform().position(), Vector3{});
}

// An empty marker object (no components) is destroyed like any other: gone from the
// scene and from its parent's children at the end of the frame.
TEST(Destroy, AnObjectWithoutComponentsLeavesItsParentAtTheEndOfTheFrame)
{
    Engine engine;
    Scene& scene = engine.activeScene();
    GameObject& parent = scene.CreateGameObject("Parent");
    GameObject& marker = scene.CreateGameObject("Marker", &parent.transform());
    Destroy(&marker);
    engine.Step(kFrame);
    EXPECT_EQ(0, parent.transform().childCount());
    EXPECT_EQ(nullptr, parent.transform().Find("Marker"));
    EXPECT_EQ(1u, scene.objects().size());
}

class Singleton : public Component {
public:
    static inline Singleton* instance = nullptr;
    int updates = 0;
    void Awake() override { RegisterInstance(instance); }
    void Update() override { ++updates; }
    Routine Tick()
    {
        for (;;) {
            co_await NextFrame{};
            ++updates;
        }
    }
};

// OnDestroy of an object in a scene being unloaded makes a new object (a farewell
// effect, a lazily created manager). The new object belongs to the dying scene, so it
// goes with it, with its full lifecycle, instead of being freed behind the engine's back.
TEST(SceneLoad, ObjectsMadeWhileTheOldSceneIsTornDownGoWithIt)
{
    Journal journal;
    Engine engine;
    engine.RegisterScene("first", 0, [&](Scene& scene) {
        scene.CreateGameObject("Leaving").AddComponent<Reacting>(journal, nullptr, [&](Reacting&) {
            GameObject& late = CreateGameObject("Late");
            late.AddComponent<test::Journaled>(journal);
            Singleton* singleton = late.AddComponent<Singleton>();
            singleton->StartCoroutine(singleton->Tick());
        });
    });
    engine.RegisterScene("second", 1, [](Scene& scene) { scene.CreateGameObject("Next"); });
    engine.LoadNow("first");
    engine.Step(kFrame);

    SceneManager::LoadScene("second");
    engine.Step(kFrame);
    EXPECT_EQ(1, Count(journal, "Late.Awake"));
    EXPECT_EQ(1, Count(journal, "Late.OnDestroy"));
    EXPECT_EQ(nullptr, Singleton::instance);
    EXPECT_EQ(0u, engine.routineCount());
    StepFrames(engine, 2); // the late object's Start and routine must not run on freed memory
    EXPECT_EQ(0, Count(journal, "Late.Start"));
}

// A one-shot hook that removes itself and then still uses what it captured.
TEST(FrameHooks, AHookThatRemovesItselfKeepsItsStateUntilItReturns)
{
    Engine engine;
    auto seen = std::make_shared<std::string>("untouched");
    std::weak_ptr<std::string> watch = seen;
    int id = 0;
    std::string copied;
    id = engine.AddFrameHook(FramePhase::Update, [&engine, &id, &copied, seen] {
        engine.RemoveFrameHook(id);
        copied = *seen; // the captured state must still be alive here
    });
    seen.reset();
    StepFrames(engine, 2);
    EXPECT_EQ("untouched", copied);
    EXPECT_TRUE(watch.expired()) << "the removed hook is freed once the frame is over";
}

TEST(TimeScale, ANotANumberScaleStopsTimeInsteadOfPoisoningTheClock)
{
    Engine engine;
    engine.Step(kFrame);
    Time::SetTimeScale(std::numeric_limits<float>::quiet_NaN());
    engine.Step(kFrame);
    EXPECT_EQ(0.0f, Time::timeScale());
    Time::SetTimeScale(1.0f);
    engine.Step(kFrame);
    EXPECT_NEAR(2.0 * kFrame, Time::timeAsDouble(), 1e-6);
}

} // namespace
} // namespace bd
