/*
 * Drives routines, lifecycle hooks, scene loads and destruction into awkward moments, such as a
 * routine ending the object that runs it. Worker carries the scripted routines and optional Awake
 * and Start callbacks, and its base class journals the lifecycle calls as text. The tests build
 * objects in an Engine, advance it with Step or StepFrames, then compare the journal, the `after`
 * counter and the engine's routine count. Destruction and scene switches take effect at the end of
 * a frame, so the checks follow at least one step. A test must not read a component once its
 * object is destroyed, which is why some check only the journal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Time.h"
#include "tests/support/EngineTestSupport.h"

namespace bd {
namespace {
using test::kFrame;
using test::Count;
using test::StepFrames;
using Journal = std::vector<std::string>;

// A journaling component whose behaviour each test chooses, either by installing a callback or by
// starting one of its routines.
class Worker : public test::Journaled {
public:
    using Journaled::Journaled;
    // Counts the points a routine got past, so a test can tell which wait it stopped at.
    int after = 0;
    std::function<void(Worker&)> onAwake;
    std::function<void(Worker&)> onStart;

    void Awake() override
    {
        // The base call comes first so that "Awake" is journaled ahead of whatever the callback
        // triggers. With the order reversed, an OnDisable caused by the callback would be written
        // before the hook that caused it.
        Journaled::Awake();
        if (onAwake) {
            onAwake(*this);
        }
    }
    void Start() override
    {
        Journaled::Start();
        if (onStart) {
            onStart(*this);
        }
    }

    Routine DestroyOwnObjectThenWait()
    {
        // This first wait moves the rest of the body out of StartCoroutine and into a frame of the
        // engine.
        co_await NextFrame{};
        Destroy(&gameObject());
        ++after; // the object lives to the end of the frame
        co_await NextFrame{};
        ++after; // never reached
    }
    Routine DeactivateOwnObjectThenWait()
    {
        co_await NextFrame{};
        gameObject().SetActive(false);
        // Deactivation does not cut off the running code: it goes on to the next co_await, so this
        // increment happens and the one after that wait does not.
        ++after;
        co_await NextFrame{};
        ++after;
    }
    Routine DestroySelfAtEndOfFrame()
    {
        co_await WaitForEndOfFrame{};
        // Destroys the component alone and leaves its object. The request is made in the
        // end-of-frame phase, when the frame is nearly over.
        Destroy(this);
        co_await WaitForEndOfFrame{};
        ++after;
    }
    Routine StartsAnotherAndFinishes(Worker& other)
    {
        co_await NextFrame{};
        // The other routine runs up to its own first wait inside this call, so its counter is
        // still unchanged when the call returns.
        other.StartCoroutine(other.CountFrames());
        ++after;
    }
    Routine CountFrames()
    {
        for (;;) {
            co_await NextFrame{};
            ++after;
        }
    }
};

TEST(RoutineLifetime, ARoutineThatEndsItsOwnObjectStopsAtItsNextWait)
{
    // Declared before the engine, so it is destroyed after it and can still take entries written
    // during shutdown.
    Journal journal;
    Engine engine;
    Worker* a = engine.activeScene().CreateGameObject("A").AddComponent<Worker>(journal);
    a->StartCoroutine(a->DestroyOwnObjectThenWait());
    // The object goes at the end of the first frame. The three further frames would show a routine
    // that was still being resumed.
    StepFrames(engine, 4);
    EXPECT_EQ(0u, engine.routineCount());
    EXPECT_EQ(1, Count(journal, "A.OnDestroy"));

    Worker* b = engine.activeScene().CreateGameObject("B").AddComponent<Worker>(journal);
    b->StartCoroutine(b->DeactivateOwnObjectThenWait());
    StepFrames(engine, 3);
    // Reading b is valid because its object is only inactive. The value 1 is the increment after
    // SetActive(false); a second one would mean the routine had been resumed.
    EXPECT_EQ(1, b->after);
    EXPECT_EQ(0u, engine.routineCount());

    Worker* c = engine.activeScene().CreateGameObject("C").AddComponent<Worker>(journal);
    c->StartCoroutine(c->DestroySelfAtEndOfFrame());
    StepFrames(engine, 3);
    EXPECT_EQ(1, Count(journal, "C.OnDestroy"));
    EXPECT_EQ(0u, engine.routineCount());
}

TEST(RoutineLifetime, ARoutineStartedFromAResumingRoutineWaitsForTheNextFrame)
{
    Journal journal;
    Engine engine;
    Worker* a = engine.activeScene().CreateGameObject("A").AddComponent<Worker>(journal);
    Worker* b = engine.activeScene().CreateGameObject("B").AddComponent<Worker>(journal);
    a->StartCoroutine(a->StartsAnotherAndFinishes(*b));
    engine.Step(kFrame); // a resumes and starts b's routine in the same pass
    EXPECT_EQ(0, b->after);
    // Frame two is the first in which b's wait can end, which moves its count from 0 to 1.
    engine.Step(kFrame);
    EXPECT_EQ(1, b->after);
}

// Toggling the object or the component from Awake and Start keeps every hook paired.
TEST(LifecycleOrder, TogglingDuringAwakeAndStartKeepsHooksPaired)
{
    // One toggle to perform inside a hook, with the full journal expected by the end of the run.
    struct Case {
        const char* what;
        std::function<void(Worker&)> onAwake;
        std::function<void(Worker&)> onStart;
        Journal expected; // after: frame, re-enable, frame
    };
    // Turning off in Awake comes before OnEnable, so no OnDisable is owed and Start waits for the
    // later re-enable. Turning off in Start comes after OnEnable, so OnDisable follows at once,
    // that frame has no Update, and the re-enable does not repeat Start.
    const std::vector<Case> cases = {
        {"deactivate in Awake", [](Worker& w) { w.gameObject().SetActive(false); }, nullptr,
         {"W.Awake", "W.OnEnable", "W.Start", "W.Update", "W.LateUpdate"}},
        {"disable in Awake", [](Worker& w) { w.setEnabled(false); }, nullptr,
         {"W.Awake", "W.OnEnable", "W.Start", "W.Update", "W.LateUpdate"}},
        {"deactivate in Start", nullptr, [](Worker& w) { w.gameObject().SetActive(false); },
         {"W.Awake", "W.OnEnable", "W.Start", "W.OnDisable", "W.OnEnable", "W.Update", "W.LateUpdate"}},
        {"disable in Start", nullptr, [](Worker& w) { w.setEnabled(false); },
         {"W.Awake", "W.OnEnable", "W.Start", "W.OnDisable", "W.OnEnable", "W.Update", "W.LateUpdate"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Journal journal;
        Engine engine;
        GameObject& object = engine.activeScene().CreateGameObject("W");
        // The group holds Awake back until EndAwakeGroup. Without it AddComponent would wake the
        // worker before its callbacks were set, and the Awake cases would toggle nothing.
        engine.BeginAwakeGroup();
        Worker* w = object.AddComponent<Worker>(journal);
        w->onAwake = c.onAwake;
        w->onStart = c.onStart;
        engine.EndAwakeGroup();
        engine.Step(kFrame);
        // Each case turned off just one of the two switches. Setting both covers either case, and
        // the one that is already on adds no journal entry.
        object.SetActive(true);
        w->setEnabled(true);
        engine.Step(kFrame);
        EXPECT_EQ(c.expected, journal);
    }
}

TEST(SceneLoad, TheLastRequestOfAFrameWinsAndLoadsOnce)
{
    Journal journal;
    Engine engine;
    int firstBuilds = 0;
    int secondBuilds = 0;
    engine.RegisterScene("first", 0, [&](Scene&) { ++firstBuilds; });
    engine.RegisterScene("second", 1, [&](Scene&) { ++secondBuilds; });
    // Both requests are made before any step, so the second replaces the first while it is still
    // pending. The second step would reveal a request that was carried out twice.
    SceneManager::LoadScene("first");
    SceneManager::LoadScene("second");
    engine.Step(kFrame);
    engine.Step(kFrame);
    EXPECT_EQ(0, firstBuilds);
    EXPECT_EQ(1, secondBuilds);
}

TEST(SceneLoad, MarkingAChildToSurviveKeepsItsWholeHierarchy)
{
    Journal journal;
    Engine engine;
    engine.RegisterScene("first", 0, [&](Scene& scene) {
        GameObject& root = scene.CreateGameObject("Root");
        scene.CreateGameObject("Child", &root.transform()).AddComponent<test::Journaled>(journal);
        // Only the child is marked, yet its parent has to move along, since a child cannot keep
        // its place in the hierarchy without it.
        DontDestroyOnLoad(*scene.Find("Child"));
    });
    // A null builder registers a scene that starts out empty.
    engine.RegisterScene("second", 1, nullptr);
    engine.LoadNow("first");
    engine.Step(kFrame);
    SceneManager::LoadScene("second");
    engine.Step(kFrame);
    GameObject* child = FindGameObject("Child");
    ASSERT_NE(nullptr, child);
    ASSERT_NE(nullptr, child->transform().parent());
    // Being found is not enough: the parent must now belong to the persistent scene, which shows
    // that the root moved too.
    EXPECT_EQ(&engine.persistentScene(), &child->transform().parent()->gameObject().scene());
    EXPECT_EQ(0, Count(journal, "Child.OnDestroy"));
}

// A child's OnDestroy adds a component to its already torn-down parent.
class AddsToParent : public Component {
public:
    explicit AddsToParent(Journal& journal) : journal_(journal) {}
    // Needs an object that has a parent, as the parent pointer is used without a check.
    void OnDestroy() override { transform().parent()->gameObject().AddComponent<test::Journaled>(journal_); }

private:
    Journal& journal_;
};

TEST(Destroy, AComponentAddedToATornDownObjectIsNeverRun)
{
    Journal journal;
    Engine engine;
    GameObject& parent = engine.activeScene().CreateGameObject("Parent");
    engine.activeScene().CreateGameObject("Child", &parent.transform()).AddComponent<AddsToParent>(journal);
    Destroy(&parent);
    // Destroy has only queued the teardown so far, so a capture opened here still catches the
    // message logged during the step.
    LogCapture log;
    StepFrames(engine, 3);
    EXPECT_TRUE(log.contains("has been destroyed"));
    EXPECT_EQ(0, Count(journal, "Parent.Start"));
    EXPECT_EQ(0, Count(journal, "Parent.Update"));
}

} // namespace
} // namespace bd
