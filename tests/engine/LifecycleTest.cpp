/*
 * Steps a real engine one frame at a time and checks the order and number of lifecycle calls, the
 * moment a destroy or scene load takes effect, and what searches, prefabs, reparenting and frame
 * hooks do around them. Journaled components append entries such as "A.Awake" to a vector that the
 * test owns. A test usually sets up objects, clears the journal, makes one change and compares
 * what was written since. Calls such as SetActive write their entries at once, while destruction
 * and scene switches show only after engine.Step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>
#include <functional>
#include <cstdint>

#include "platform/engine/Prefab.h"
#include "tests/support/EngineTestSupport.h"

namespace bd {
namespace {
using test::Journaled;
using test::StepFrames;
using Journal = std::vector<std::string>;

// Gives the position of the first matching entry, so two calls can be compared in time. A missing
// entry gives -1, which is smaller than any real position: an "earlier than" check therefore needs
// a separate check that its left side was found.
long IndexOf(const Journal& journal, const std::string& entry)
{
    auto it = std::find(journal.begin(), journal.end(), entry);
    return it == journal.end() ? -1 : it - journal.begin();
}

// Records whether every other object of the scene already existed when it woke.
class SeesWholeSceneOnAwake : public Component {
public:
    // The test creates "Peer" after the object holding this component, so the lookup succeeds only
    // if Awake waits until the scene builder has returned.
    void Awake() override { sawPeer = FindGameObject("Peer") != nullptr; }
    bool sawPeer = false;
};

// Loading runs in two passes: the builder creates the objects, then they are woken. The "built"
// marks show this, because an Awake run inside AddComponent would put "A.Awake" ahead of "built
// A".
TEST(SceneLoad, CreatesEverythingThenAwakesThenStartsBeforeTheFirstUpdate)
{
    Journal journal; // outlives the engine, whose shutdown still writes to it
    Engine engine;
    SeesWholeSceneOnAwake* early = nullptr;
    engine.RegisterScene("shop", 2, [&](Scene& scene) {
        // The pointer is carried out of the builder because the flag can only be read after the
        // load has woken the object.
        early = scene.CreateGameObject("Early").AddComponent<SeesWholeSceneOnAwake>();
        scene.CreateGameObject("A").AddComponent<Journaled>(journal);
        journal.push_back("built A");
        scene.CreateGameObject("Peer").AddComponent<Journaled>(journal);
        journal.push_back("built Peer");
    });
    // The load must succeed before the next line, since early stays null if the builder never ran.
    ASSERT_TRUE(engine.LoadNow("shop"));
    EXPECT_TRUE(early->sawPeer);
    // Awake and OnEnable go together object by object: A gets both before Peer gets its first.
    // "Early" leaves no entry, as its component does not journal.
    EXPECT_EQ((Journal{"built A", "built Peer", "A.Awake", "A.OnEnable", "Peer.Awake", "Peer.OnEnable"}), journal);

    journal.clear();
    engine.Step(test::kFrame);
    // Within the frame each phase finishes for both objects before the next begins, so Peer has
    // had Start before A's first Update.
    EXPECT_EQ((Journal{"A.Start", "Peer.Start", "A.Update", "Peer.Update", "A.LateUpdate", "Peer.LateUpdate"}),
              journal);
}

TEST(SceneLoad, InactiveObjectWakesOnlyWhenActivated)
{
    Journal journal; // outlives the engine, whose shutdown still writes to it
    Engine engine;
    GameObject* hidden = nullptr;
    engine.RegisterScene("menu", 1, [&](Scene& scene) {
        hidden = &scene.CreateGameObject("Popup");
        hidden->AddComponent<Journaled>(journal);
        // Switched off inside the builder, before the waking pass, so that pass has to leave the
        // object out.
        hidden->SetActive(false);
    });
    engine.LoadNow("menu");
    StepFrames(engine, 2);
    // Two frames bring no entry at all: an object that has never been active gets neither Awake
    // nor Start nor Update.
    EXPECT_TRUE(journal.empty());

    hidden->SetActive(true);
    // The first activation runs Awake and OnEnable inside the SetActive call, without waiting for
    // a frame.
    EXPECT_EQ((Journal{"Popup.Awake", "Popup.OnEnable"}), journal);
    engine.Step(test::kFrame);
    // Entries 0 and 1 are the Awake and OnEnable above, so index 2 is the first thing the next
    // frame did. Start comes before Update for a late riser too.
    EXPECT_EQ("Popup.Start", journal[2]);
}

TEST(SceneLoad, ReplacesTheOldSceneButKeepsObjectsMarkedToSurvive)
{
    Journal journal; // outlives the engine, whose shutdown still writes to it
    Engine engine;
    engine.RegisterScene("first", 0, [&](Scene& scene) {
        scene.CreateGameObject("Stays").AddComponent<Journaled>(journal);
        // The lookup by name works while the scene is still being built, before anything in it is
        // awake.
        DontDestroyOnLoad(*scene.Find("Stays"));
        scene.CreateGameObject("Goes").AddComponent<Journaled>(journal);
    });
    engine.RegisterScene("second", 1, [&](Scene& scene) { scene.CreateGameObject("New"); });
    engine.LoadNow("first");
    engine.Step(test::kFrame);

    journal.clear();
    // Loads by the number given to RegisterScene, here 1 for "second". The call only files a
    // request, and the Step below carries it out.
    SceneManager::LoadScene(1);
    EXPECT_EQ("first", SceneManager::GetActiveScene().name()) << "the switch waits for the end of the frame";
    engine.Step(test::kFrame);

    EXPECT_EQ("second", SceneManager::GetActiveScene().name());
    // The journal was cleared before the request, so these entries come from the switch alone:
    // "Goes" was destroyed with its scene and "Stays" was not.
    EXPECT_NE(-1, IndexOf(journal, "Goes.OnDestroy"));
    EXPECT_EQ(-1, IndexOf(journal, "Stays.OnDestroy"));
    EXPECT_NE(nullptr, FindGameObject("Stays"));
    EXPECT_EQ(nullptr, FindGameObject("Goes"));
    journal.clear();
    engine.Step(test::kFrame);
    // Surviving means more than being findable: the kept object still gets its Update after the
    // scene it was made in is gone.
    EXPECT_NE(-1, IndexOf(journal, "Stays.Update"));
}

TEST(SceneLoad, UnknownSceneIsRefusedWithTheRegisteredNames)
{
    Engine engine;
    // The null builder is never called, because the only request in this test is refused.
    engine.RegisterScene("menu", 1, nullptr);
    LogCapture log;
    // Scene names are matched with their case, so "Menu" does not find "menu".
    EXPECT_FALSE(engine.RequestLoad("Menu"));
    EXPECT_TRUE(log.contains("no scene named 'Menu'"));
    // The refused name is spelled with a capital M, so the lower-case word can only come from the
    // list of registered scenes.
    EXPECT_TRUE(log.contains("menu"));
    // A refused request must leave nothing queued for the end of the frame.
    EXPECT_FALSE(engine.loadPending());
}

TEST(Destroy, TakesEffectAtTheEndOfTheFrame)
{
    Journal journal; // outlives the engine, whose shutdown still writes to it
    Engine engine;
    GameObject& doomed = engine.activeScene().CreateGameObject("Doomed");
    doomed.AddComponent<Journaled>(journal);
    GameObject& child = engine.activeScene().CreateGameObject("Child", &doomed.transform());
    child.AddComponent<Journaled>(journal);
    // Lets both objects pass through Start first, so the frame under test holds only ordinary
    // updates and the destruction.
    engine.Step(test::kFrame);

    // Destroyed during Update: the rest of the frame still sees it.
    class Destroyer : public Component {
    public:
        GameObject* target = nullptr;
        bool stillFound = false;
        void Update() override
        {
            Destroy(target);
            Destroy(target); // twice is harmless
            // Asked in the same Update as the Destroy calls, so it shows that the object is only
            // marked and searches still return it.
            stillFound = FindGameObject("Doomed") != nullptr;
        }
    };
    auto* destroyer = engine.activeScene().CreateGameObject("Destroyer").AddComponent<Destroyer>();
    destroyer->target = &doomed;
    journal.clear();
    engine.Step(test::kFrame);

    EXPECT_TRUE(destroyer->stillFound);
    // This check has to stand beside the next one: without it a missing LateUpdate, as -1, would
    // still count as earlier than OnDestroy.
    EXPECT_NE(-1, IndexOf(journal, "Doomed.LateUpdate"));
    EXPECT_LT(IndexOf(journal, "Doomed.LateUpdate"), IndexOf(journal, "Doomed.OnDestroy"));
    // Only the parent was passed to Destroy; the child goes with it and gets its own OnDestroy.
    EXPECT_NE(-1, IndexOf(journal, "Child.OnDestroy"));
    EXPECT_EQ(nullptr, FindGameObject("Doomed"));
    EXPECT_EQ(nullptr, FindGameObject("Child"));
    // The object is gone by now, so the pointer is cleared before another Update could hand it to
    // Destroy.
    destroyer->target = nullptr;
    EXPECT_EQ(1u, engine.activeScene().objects().size()) << "only the destroyer is left";
}

// A reader keeping pointers into a scene between frames (the autoplay bot's look at the
// screen) trusts them, and their search order, while the count stays: every change that
// could leave one dangling, miss a new match or reorder the search must move it, and a
// frame that only shows or hides must not.
TEST(SceneStructure, EveryChangeToObjectsTheirOrderNamesOrComponentsIsCountedButShowingAndHidingIsNot)
{
    // The cases below share this one scene and run in table order, so each starts from what the
    // earlier ones left. The component "part" has to be destroyed before "Doomed", which would
    // otherwise take it along.
    Engine engine;
    Scene& scene = engine.activeScene();
    GameObject& kept = scene.CreateGameObject("Kept");
    GameObject& doomed = scene.CreateGameObject("Doomed");
    GameObject& holder = scene.CreateGameObject("Holder");
    GameObject& child = scene.CreateGameObject("Child", &holder.transform());
    Component* part = doomed.AddComponent<Component>();
    engine.Step(test::kFrame);

    // One change and whether it must move the count. The text names the case when the check fails.
    struct Change {
        const char* what;
        std::function<void()> make;
        bool counted;
    };
    // Destruction counts when it is carried out, so those two cases include a frame. The last case
    // shows that a frame by itself does not move the count, so in them it is the destruction that
    // does.
    const std::vector<Change> changes{
        {"an object made", [&] { scene.CreateGameObject("New"); }, true},
        {"a component added", [&] { kept.AddComponent<Component>(); }, true},
        {"an object renamed", [&] { kept.setName("Renamed"); }, true},
        {"a child moved to another parent", [&] { child.transform().SetParent(&kept.transform(), false); }, true},
        {"a child made a root", [&] { child.transform().SetParent(nullptr, false); }, true},
        {"a component destroyed, at the frame's end", [&] { Destroy(part); engine.Step(test::kFrame); }, true},
        {"an object destroyed, at the frame's end", [&] { Destroy(&doomed); engine.Step(test::kFrame); }, true},
        {"an object kept over loads", [&] { DontDestroyOnLoad(kept); }, true},
        {"an object hidden and shown", [&] { holder.SetActive(false); holder.SetActive(true); }, false},
        {"a plain frame", [&] { engine.Step(test::kFrame); }, false},
    };
    for (const Change& change : changes) {
        // The count is static, not held by one scene, so only the difference across the change
        // says anything.
        const std::uint64_t before = Scene::structureChanges();
        change.make();
        // Asks only whether the count moved, not by how much: one change may count several times.
        EXPECT_EQ(Scene::structureChanges() != before, change.counted) << change.what;
    }
}

// A component that puts itself into a class-wide slot when it wakes. RegisterInstance takes the
// slot by reference, which lets the engine empty it when the component is destroyed, provided the
// slot still points to that component.
class ShopController : public Component {
public:
    static inline ShopController* instance = nullptr;
    void Awake() override { RegisterInstance(instance); }
};

TEST(Destroy, ClearsTheClassWideInstanceOfADestroyedSingleton)
{
    Engine engine;
    GameObject& first = engine.activeScene().CreateGameObject("Shop");
    ShopController* controller = first.AddComponent<ShopController>();
    // AddComponent on an active object in the running scene wakes it at once, so the slot is
    // filled without a frame.
    EXPECT_EQ(controller, ShopController::instance);

    // A newer one took the slot: destroying the old one leaves the newer in place.
    GameObject& second = engine.activeScene().CreateGameObject("Shop2");
    ShopController* newer = second.AddComponent<ShopController>();
    Destroy(&first);
    engine.Step(test::kFrame);
    // Clearing has to compare before it writes: the old controller finds the newer one in the slot
    // and must not reset it to null.
    EXPECT_EQ(newer, ShopController::instance);

    // Destroys the component rather than its object, which must clear the slot just the same.
    Destroy(newer);
    engine.Step(test::kFrame);
    EXPECT_EQ(nullptr, ShopController::instance);
}

// The hooks follow the combined state: own flag, parent's flag and the component's enabled flag.
// Only the first change below turns that state off and only the last turns it on again; the four
// in between leave it off and must stay silent.
TEST(Activation, DisableAndEnableCallTheirHooksOnce)
{
    Journal journal; // outlives the engine, whose shutdown still writes to it
    Engine engine;
    GameObject& parent = engine.activeScene().CreateGameObject("Parent");
    GameObject& child = engine.activeScene().CreateGameObject("Child", &parent.transform());
    Journaled* component = child.AddComponent<Journaled>(journal);
    engine.Step(test::kFrame);
    journal.clear();

    parent.SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    // Switching off the parent leaves the child's own flag alone; only its state in the hierarchy
    // changes.
    EXPECT_TRUE(child.activeSelf());
    child.SetActive(false);
    // The parent is on again, but the child's own flag is now off, so nothing is enabled here.
    parent.SetActive(true);
    component->setEnabled(false);
    // The object is active again while the component is still disabled, so OnEnable waits for
    // setEnabled(true).
    child.SetActive(true);
    component->setEnabled(true);
    EXPECT_EQ((Journal{"Child.OnDisable", "Child.OnEnable"}), journal);
}

TEST(Prefab, CopiesTakeThePoseOfThePlacedTemplateAndWakeWhenBuilt)
{
    Journal journal; // outlives the engine, whose shutdown still writes to it
    Engine engine;
    GameObject& spawnPoint = engine.activeScene().CreateGameObject("CustomerSpawn");
    spawnPoint.transform().setPosition({2, 0, 5});
    spawnPoint.transform().setRotation(Quaternion::Euler(0, 90, 0));
    // The builder adds the component first, marks "built" and then makes the child. Awake must
    // come after all of it, so that a component can find the whole copy when it wakes.
    Prefab customer{"Customer", [&](GameObject& root) {
                        root.AddComponent<Journaled>(journal);
                        journal.push_back("built");
                        engine.activeScene().CreateGameObject("Head", &root.transform());
                    }};
    GameObject& a = Instantiate(customer, spawnPoint.transform());
    GameObject& b = Instantiate(customer, spawnPoint.transform());
    EXPECT_NE(&a, &b);
    // Each copy is finished and awake before Instantiate returns, so the two sets of entries
    // follow one another without mixing.
    EXPECT_EQ((Journal{"built", "Customer.Awake", "Customer.OnEnable", "built", "Customer.Awake", "Customer.OnEnable"}),
              journal);
    EXPECT_NEAR(2.0f, b.transform().position().x, 1e-5f);
    // A turn of 90 degrees about y carries the forward axis from (0, 0, 1) to (1, 0, 0), so x is
    // 1.
    EXPECT_NEAR(1.0f, b.transform().forward().x, 1e-5f);
    ASSERT_NE(nullptr, b.transform().Find("Head"));
    // The head has no offset of its own, so its world z is the 5 of the spawn point. It must
    // follow its root to the placed pose.
    EXPECT_NEAR(5.0f, b.transform().Find("Head")->position().z, 1e-5f);
}

TEST(Hierarchy, FindsComponentsInChildrenAndParents)
{
    Journal journal; // outlives the engine, whose shutdown still writes to it
    Engine engine;
    GameObject& root = engine.activeScene().CreateGameObject("Root");
    GameObject& mid = engine.activeScene().CreateGameObject("Mid", &root.transform());
    GameObject& leaf = engine.activeScene().CreateGameObject("Leaf", &mid.transform());
    Journaled* onLeaf = leaf.AddComponent<Journaled>(journal);
    EXPECT_EQ(onLeaf, root.GetComponentInChildren<Journaled>());
    EXPECT_EQ(nullptr, root.GetComponentInParent<Journaled>());
    // The search upwards begins with the object itself, so the leaf finds its own component.
    EXPECT_EQ(onLeaf, leaf.GetComponentInParent<Journaled>());
    mid.SetActive(false);
    // Switching off the middle object makes the leaf inactive as well, and the default search
    // passes over it. The argument true on the next line brings inactive objects back in.
    EXPECT_EQ(nullptr, root.GetComponentInChildren<Journaled>());
    EXPECT_EQ(onLeaf, root.GetComponentInChildren<Journaled>(true));
}

// Searches see the active objects wherever the hierarchy has put them, and none inside
// a switched-off hierarchy (a customer gone for the day): a child made a root, a root
// put under another object or moved to the persistent scene, a destroyed root.
TEST(Hierarchy, SearchesFollowTheHierarchyAndPassOverSwitchedOffParts)
{
    Journal journal; // outlives the engine, whose shutdown still writes to it
    Engine engine;
    Scene& scene = engine.activeScene();
    GameObject& gone = scene.CreateGameObject("Gone");
    GameObject& head = scene.CreateGameObject("Head", &gone.transform());
    head.setTag("Beard");
    Journaled* onHead = head.AddComponent<Journaled>(journal);
    // Only the root is switched off; the head keeps its own flag on, which is why it can be found
    // again once it leaves.
    gone.SetActive(false);
    EXPECT_EQ(nullptr, scene.Find("Head"));
    EXPECT_EQ(nullptr, scene.FindWithTag("Beard"));
    EXPECT_EQ(nullptr, scene.FindObjectOfType<Journaled>());
    EXPECT_EQ(onHead, scene.FindObjectOfType<Journaled>(true));

    head.transform().SetParent(nullptr);
    EXPECT_EQ(&head, scene.Find("Head")) << "a child made a root";
    EXPECT_EQ(&head, scene.FindWithTag("Beard"));
    EXPECT_EQ(onHead, scene.FindObjectOfType<Journaled>());

    GameObject& shop = scene.CreateGameObject("Shop");
    head.transform().SetParent(&shop.transform());
    EXPECT_EQ(&head, scene.Find("Head")) << "a root put under an active one";
    head.transform().SetParent(&gone.transform());
    EXPECT_EQ(nullptr, scene.Find("Head")) << "a root put under a switched-off one";

    // The head was moved away above, so the shop goes to the persistent scene alone. The active
    // scene then no longer finds it, since each scene searches its own objects.
    DontDestroyOnLoad(shop);
    EXPECT_EQ(nullptr, scene.Find("Shop"));
    EXPECT_EQ(&shop, engine.persistentScene().Find("Shop")) << "moved to the persistent scene";

    // The old head sits under "Gone" and dies with it, so its reference must not be used after the
    // next frame.
    Destroy(&gone);
    engine.Step(test::kFrame);
    // Takes the same name as the destroyed head: a lookup that still held the old entry would
    // return the wrong object.
    GameObject& again = scene.CreateGameObject("Head");
    EXPECT_EQ(&again, scene.Find("Head")) << "the destroyed root and its hierarchy are gone";
    EXPECT_EQ(&again, FindGameObject("Head"));
}

TEST(Hierarchy, ReparentingKeepsTheWorldPose)
{
    Engine engine;
    GameObject& seat = engine.activeScene().CreateGameObject("Seat");
    seat.transform().setPosition({1, 0, 1});
    seat.transform().setRotation(Quaternion::Euler(0, 180, 0));
    GameObject& customer = engine.activeScene().CreateGameObject("Customer");
    customer.transform().setPosition({3, 1, 1});
    // With no second argument the world pose is kept, and the local pose is worked out anew from
    // the new parent.
    customer.transform().SetParent(&seat.transform());
    EXPECT_NEAR(3.0f, customer.transform().position().x, 1e-5f);
    // The customer is 2 to the right of the seat in world x (3 - 1). The seat is turned by 180
    // degrees, which flips that to -2 in its own space.
    EXPECT_NEAR(-2.0f, customer.transform().localPosition().x, 1e-5f);
    EXPECT_NEAR(1.0f, seat.transform().InverseTransformPoint({3, 1, 1}).y, 1e-5f);
}

} // namespace
} // namespace bd

namespace bd {
namespace {

TEST(FrameHooks, AHookAddedOrRemovedByAHookTakesEffectSafely)
{
    Engine engine;
    std::vector<std::string> calls;
    // Holds the id of the last hook added and also serves as the flag that the adding is done, so
    // the second frame does not add 64 more. This relies on ids not being 0.
    int late = 0;
    int second = 0;
    engine.AddFrameHook(FramePhase::Input, [&] {
        calls.push_back("input");
        if (late == 0) {
            // Enough hooks to make the list grow while this one runs.
            for (int i = 0; i < 64; ++i) {
                late = engine.AddFrameHook(FramePhase::Update, [&calls] { calls.push_back("added"); });
            }
        }
    });
    // The id is known only after AddFrameHook returns, so the hook captures the variable by
    // reference and reads it when it runs.
    second = engine.AddFrameHook(FramePhase::Update, [&] {
        calls.push_back("removing");
        engine.RemoveFrameHook(second);
    });
    engine.Step(test::kFrame);
    engine.Step(test::kFrame);
    EXPECT_EQ(1, std::count(calls.begin(), calls.end(), "removing"));
    // The 64 hooks join during Input and already run in that frame's Update, then again in the
    // next: 2 x 64 = 128. A hook skipped because another removed itself during the walk would
    // lower the number.
    EXPECT_EQ(128, std::count(calls.begin(), calls.end(), "added"));
}

} // namespace
} // namespace bd
