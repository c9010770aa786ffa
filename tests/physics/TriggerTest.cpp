/*
 * Checks when trigger zones report enter and exit, to whom and in what order. Journal components
 * on the zone and its visitors write into one shared list, and comparing that whole list makes a
 * missing, repeated or swapped call fail. WalkTo sets the walker's target and then steps the world
 * once, which is when the overlap is noticed. Being switched off or destroyed must end an overlap
 * just as walking out does.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/support/PhysicsTestSupport.h"

namespace bd {
namespace {
using Journal = std::vector<std::string>;

// A trigger zone at the origin, a journal on it, and a kinematic walker well outside.
class Triggers : public test::PhysicsScene {
protected:
    Triggers()
    {
        zone.AddComponent<test::TriggerJournal>(journal);
        walker.AddComponent<test::TriggerJournal>(journal);
        // This step runs with the walker 5 m away, so both objects are in the world before a test
        // begins and the journal is still empty.
        Steps(1);
    }

    void WalkTo(Vector3 position)
    {
        walker.GetComponent<Rigidbody>()->MovePosition(position);
        Steps(1);
    }

    GameObject& zone = Box("Zone", {0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f}, 0, true);
    GameObject& walker = Walker("Walker", {0.0f, 0.0f, -5.0f}).gameObject();
};

TEST_F(Triggers, EnterAndExitReachBothObjectsOnce)
{
    EXPECT_TRUE(journal.empty());
    WalkTo({0.0f, 0.0f, -0.5f});
    EXPECT_EQ(journal, (Journal{"Zone enter Walker", "Walker enter Zone"}));
    WalkTo({0.0f, 0.0f, 0.0f});
    WalkTo({0.0f, 0.0f, 0.5f});
    EXPECT_EQ(journal.size(), 2u);
    WalkTo({0.0f, 0.0f, 5.0f});
    EXPECT_EQ(journal, (Journal{"Zone enter Walker", "Walker enter Zone", "Zone exit Walker", "Walker exit Zone"}));
}

TEST_F(Triggers, LeavingTheWorldWhileInsideExits)
{
    enum class Leave { Deactivate, Destroy, DisableCollider };
    struct Case {
        const char* label;
        bool zoneLeaves;
        Leave how;
    };
    const Case cases[] = {
        {"walker deactivated", false, Leave::Deactivate},
        {"walker destroyed", false, Leave::Destroy},
        {"walker's collider disabled", false, Leave::DisableCollider},
        {"zone deactivated", true, Leave::Deactivate},
        {"zone destroyed", true, Leave::Destroy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        journal.clear();
        // Ten metres from the fixture's own zone, which shares the journal and must not add to it.
        GameObject& zoneNow = Box("Zone", {10.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f}, 0, true);
        zoneNow.AddComponent<test::TriggerJournal>(journal);
        GameObject& walkerNow = Walker("Walker", {10.0f, 0.0f, 0.0f}).gameObject();
        walkerNow.AddComponent<test::TriggerJournal>(journal);
        Steps(1);
        ASSERT_EQ(journal.size(), 2u);
        GameObject& leaver = c.zoneLeaves ? zoneNow : walkerNow;
        GameObject& stayer = c.zoneLeaves ? walkerNow : zoneNow;
        switch (c.how) {
        case Leave::Deactivate:
            leaver.SetActive(false);
            break;
        case Leave::Destroy:
            Destroy(&leaver);
            break;
        case Leave::DisableCollider:
            leaver.GetComponent<Collider>()->setEnabled(false);
            break;
        }
        Steps(1);
        // Both sides get their exit whichever one left, so even a destroyed object still hears it.
        EXPECT_EQ(journal, (Journal{"Zone enter Walker", "Walker enter Zone", "Zone exit Walker", "Walker exit Zone"}));
        Steps(2);
        EXPECT_EQ(journal.size(), 4u) << "no second exit, no enter again";
        // A destroyed leaver is already gone; in the other cases it must go too, as the next case
        // builds in the same spot.
        if (c.how != Leave::Destroy) {
            Destroy(&leaver);
        }
        Destroy(&stayer);
        Steps(1);
    }
}

TEST_F(Triggers, ATriggerSwitchedToSolidStopsReporting)
{
    WalkTo({0.0f, 0.0f, 0.0f});
    ASSERT_EQ(journal.size(), 2u);
    // The change is made on a live collider and picked up by the next step, which has to close the
    // open pair with exits.
    zone.GetComponent<Collider>()->isTrigger = false;
    Steps(1);
    EXPECT_EQ(journal, (Journal{"Zone enter Walker", "Walker enter Zone", "Zone exit Walker", "Walker exit Zone"}));
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({0.0f, 1.0f, -5.0f}, Vector3::forward(), hit, 10.0f, Physics::kAllLayers,
                                 QueryTriggerInteraction::Ignore));
    // From z = -5 the zone's face at z = -1 comes before the walker at the origin.
    EXPECT_EQ(hit.collider->name(), "Zone");
}

TEST_F(Triggers, ReactivatedInsideEntersAgain)
{
    WalkTo({0.0f, 0.0f, 0.0f});
    walker.SetActive(false);
    // No step lies between the two switches and the expected list has no exits, so those must
    // already be written when SetActive(false) returns.
    journal.clear();
    walker.SetActive(true);
    Steps(1);
    EXPECT_EQ(journal, (Journal{"Zone enter Walker", "Walker enter Zone"}));
}

TEST_F(Triggers, StaticCollidersAndIgnoredLayersSetNothingOff)
{
    // A static box in the zone: no body, no character, so no report.
    Box("Crate", {0.0f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.5f}).AddComponent<test::TriggerJournal>(journal);
    Steps(2);
    EXPECT_TRUE(journal.empty());

    constexpr int kStaff = 10;
    walker.setLayer(kStaff);
    Physics::IgnoreLayerCollision(kStaff, 0);
    WalkTo({0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(journal.empty());
    Physics::IgnoreLayerCollision(kStaff, 0, false);
    // The walker has not moved; lifting the ignore is enough to turn the standing overlap into an
    // enter.
    Steps(1);
    EXPECT_EQ(journal, (Journal{"Zone enter Walker", "Walker enter Zone"}));
}

TEST_F(Triggers, TheCharacterSetsTriggersOffAndAChildColliderTellsItsBody)
{
    GameObject& player = Object("Player", {0.0f, 0.0f, -3.0f});
    player.AddComponent<CharacterController>()->center = {0.0f, 0.9f, 0.0f};
    Steps(1);
    player.GetComponent<CharacterController>()->Move({0.0f, 0.0f, 3.0f});
    Steps(1);
    EXPECT_EQ(journal, (Journal{"Zone enter Player"}));

    // A sensor on the walker's child reports to the child and to the walker itself.
    journal.clear();
    GameObject& sensor = Object("Sensor", {0.0f, 0.0f, -5.0f});
    sensor.transform().SetParent(&walker.transform());
    sensor.AddComponent<SphereCollider>()->isTrigger = true;
    sensor.AddComponent<test::TriggerJournal>(journal);
    // The post is static, but the sensor belongs to the walker's moving body, so the pair counts,
    // unlike the static crate in the static zone.
    Box("Post", {0.0f, 0.5f, -2.0f}, {0.2f, 1.0f, 0.2f});
    WalkTo({0.0f, 0.0f, -2.0f});
    Steps(1);
    EXPECT_EQ(journal, (Journal{"Sensor enter Post", "Walker enter Post"}));
}

TEST_F(Triggers, CallbacksThatDeactivateObjectsAreSafe)
{
    // The zone switches the walker off as soon as it enters: the exit follows at once and
    // the walker, already gone, hears no enter.
    struct Bouncer : public Component {
        void OnTriggerEnter(Collider& other) override { other.gameObject().SetActive(false); }
    };
    zone.AddComponent<Bouncer>();
    WalkTo({0.0f, 0.0f, 0.0f});
    // The zone's journal was added before Bouncer, so it notes the enter before the walker is
    // switched off.
    EXPECT_EQ(journal, (Journal{"Zone enter Walker", "Zone exit Walker", "Walker exit Zone"}));
    EXPECT_FALSE(walker.activeSelf());
    // The pair must be gone from the world's own bookkeeping too, not only closed in the journal.
    EXPECT_EQ(PhysicsWorld::Current()->triggerPairCount(), 0);
}

} // namespace
} // namespace bd
