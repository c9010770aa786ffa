/*
 * Checks when a sliding door opens, closes and reports the player, by moving bodies through its
 * trigger and stepping the physics. The fixture builds the door with two panels and lets the
 * door's callbacks append words to a journal, so a test compares both which events came and their
 * order. Moves are followed by a step before the journal is read, while switching the player off
 * is checked without one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/kits/firstperson/SlidingDoor.h"
#include "platform/physics/CharacterController.h"
#include "tests/support/PhysicsTestSupport.h"

namespace bd {
namespace {

// A door at the origin with a 3 m deep trigger, its panels 0.5 m either side of the
// middle; whoever walks in comes along the z axis from 5 m out.
class Door : public test::PhysicsScene {
protected:
    Door()
    {
        Floor();
        auto* trigger = door.AddComponent<BoxCollider>();
        trigger->isTrigger = true;
        // Reaches 1.5 m either way along z and from the floor to 2.5 m up, so z = -1 is inside and
        // z = 5 is outside.
        trigger->size = {2.0f, 2.5f, 3.0f};
        trigger->center = {0.0f, 1.25f, 0.0f};
        left.transform().SetParent(&door.transform(), false);
        left.transform().setLocalPosition({-0.5f, 1.0f, 0.0f});
        right.transform().SetParent(&door.transform(), false);
        right.transform().setLocalPosition({0.5f, 1.0f, 0.0f});
        sliding = door.AddComponent<SlidingDoor>();
        sliding->leftPanel = &left.transform();
        sliding->rightPanel = &right.transform();
        sliding->onOpen = [this] { journal.push_back("open"); };
        sliding->onClose = [this] { journal.push_back("close"); };
        sliding->onPlayerEntered = [this] { journal.push_back("player"); };
        Steps(1);
    }

    // Keeps the body's x, so two walkers stay side by side, then steps once so that the door has
    // met the new position before the caller checks it.
    void Place(Rigidbody& body, float z)
    {
        body.MovePosition({body.transform().position().x, 0.0f, z});
        Steps(1);
    }

    // Member initialisers run before the constructor body, which relies on these three objects.
    GameObject& door = Object("Door", {0.0f, 0.0f, 0.0f});
    GameObject& left = Object("LeftPanel", {0.0f, 0.0f, 0.0f});
    GameObject& right = Object("RightPanel", {0.0f, 0.0f, 0.0f});
    SlidingDoor* sliding = nullptr;
};

TEST_F(Door, OpensForTheFirstInAndClosesBehindTheLast)
{
    Rigidbody& first = Walker("First", {-0.4f, 0.0f, -5.0f});
    Rigidbody& second = Walker("Second", {0.4f, 0.0f, -5.0f});
    Steps(1);
    Place(first, -1.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"open"}));
    Place(second, -1.0f);
    Steps(50); // a second: fully open
    EXPECT_FLOAT_EQ(sliding->openness(), 1.0f);
    EXPECT_NEAR(right.transform().localPosition().x, 0.5f + sliding->openOffset.x, 1e-4f);
    EXPECT_NEAR(left.transform().localPosition().x, -0.5f - sliding->openOffset.x, 1e-4f);

    // The second walker is still inside, so one leaving must not close the door.
    Place(first, 5.0f);
    EXPECT_TRUE(sliding->isOpen());
    Place(second, 5.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"open", "close"}));
    Steps(50);
    EXPECT_FLOAT_EQ(sliding->openness(), 0.0f);
    EXPECT_NEAR(right.transform().localPosition().x, 0.5f, 1e-4f);
}

TEST_F(Door, ThePlayerOpensItAndRaisesThePlayerHook)
{
    GameObject& player = Object("Player", {0.0f, 0.0f, -5.0f});
    auto* body = player.AddComponent<CharacterController>();
    body->center = {0.0f, 0.9f, 0.0f};
    Steps(1);
    // From z = -5 this ends at z = -1, inside the trigger.
    body->Move({0.0f, 0.0f, 4.0f});
    Steps(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"open", "player"}));

    // Switched off inside (the game hides the rig): the door closes behind it.
    player.SetActive(false);
    // There is no step in between, so the close has to be raised during SetActive itself.
    EXPECT_EQ(journal, (std::vector<std::string>{"open", "player", "close"}));
    // The player still stands at z = -1, so its return counts as a fresh entry and raises both
    // hooks again.
    player.SetActive(true);
    Steps(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"open", "player", "close", "open", "player"}));
}

TEST_F(Door, ADestroyedVisitorLetsItCloseAndStaticThingsDoNothing)
{
    // At z = 1 the crate overlaps the trigger from the start, yet it must not count as a visitor.
    Box("Crate", {0.0f, 0.5f, 1.0f}, {0.5f, 0.5f, 0.5f});
    Steps(2);
    EXPECT_TRUE(journal.empty());

    Rigidbody& visitor = Walker("Visitor", {0.0f, 0.0f, -5.0f});
    Steps(1);
    Place(visitor, 0.0f);
    // The visitor never walks out, so the door has to drop it from its occupants when the object
    // goes.
    Destroy(&visitor.gameObject());
    Steps(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"open", "close"}));
    EXPECT_EQ(sliding->occupantCount(), 0);
}

TEST_F(Door, WithoutATriggerItSaysSo)
{
    LogCapture log;
    Object("Plain", {5.0f, 0.0f, 0.0f}).AddComponent<SlidingDoor>();
    Steps(1);
    EXPECT_TRUE(log.contains("needs a trigger collider"));
}

} // namespace
} // namespace bd
