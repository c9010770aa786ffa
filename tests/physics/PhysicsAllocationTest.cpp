#include <gtest/gtest.h>

#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/PhysicsTestSupport.h"

namespace bd {
namespace {

// Counts trigger calls without allocating, unlike the journal.
class TriggerCounter : public Component {
public:
    void OnTriggerEnter(Collider& /*other*/) override { ++calls; }
    void OnTriggerExit(Collider& /*other*/) override { ++calls; }
    int calls = 0;
};

// The shop's physics at work: bodies walking, a customer crossing the door trigger in
// and out, the player walking into a wall and looking about with ray casts.
class RunningShop : public test::PhysicsScene {
protected:
    RunningShop()
    {
        Floor();
        Box("Wall", {0.0f, 1.5f, 4.0f}, {10.0f, 3.0f, 0.2f});
        counter = Box("DoorZone", {0.0f, 1.0f, -3.0f}, {2.0f, 2.0f, 1.0f}, 0, true).AddComponent<TriggerCounter>();
        for (int i = 0; i < 10; ++i) {
            Rigidbody& ball = Ball("Ball", {-4.0f + static_cast<float>(i), 0.3f, 0.0f}, 0.25f);
            ball.constraints = kFreezeRotation;
            balls[i] = &ball;
        }
        customer = &Walker("Customer", {0.0f, 0.0f, -6.0f});
        GameObject& player = Object("Player", {0.0f, 0.0f, 2.0f});
        controller = player.AddComponent<CharacterController>();
        controller->center = {0.0f, 0.9f, 0.0f};
    }

    void Frame(int frame)
    {
        for (Rigidbody* ball : balls) {
            // The vertical speed is passed through so that gravity keeps working while the
            // sideways speed is forced.
            ball->setVelocity({frame % 100 < 50 ? 1.0f : -1.0f, ball->velocity().y, 0.0f});
        }
        // The zone reaches from z = -3.5 to -2.5, so each 40 frames hold one enter and one exit;
        // the warm-up gives about five calls.
        customer->MovePosition({0.0f, 0.0f, frame % 40 < 20 ? -3.0f : -6.0f});
        controller->Move({0.03f, -0.05f, 0.05f});
        for (int r = 0; r < 20; ++r) {
            RaycastHit hit;
            Physics::Raycast({0.0f, 1.6f, 0.0f}, Vector3{static_cast<float>(r - 10), -2.0f, 5.0f}, hit, 20.0f);
        }
        engine.Step(test::kFixedStep);
    }

    Rigidbody* balls[10] = {};
    Rigidbody* customer = nullptr;
    TriggerCounter* counter = nullptr;
    CharacterController* controller = nullptr;
};

TEST_F(RunningShop, AllocatesNothingOnceRunning)
{
    for (int frame = 0; frame < 100; ++frame) {
        Frame(frame);
    }
    ASSERT_GT(counter->calls, 2) << "the customer crossed the trigger";
    const int events = counter->calls;
    const long ours = test::AllocationCount();
    const long library = PhysicsWorld::libraryAllocationCount();
    // If the library's counter stood still, the zero difference at the end would prove nothing.
    ASSERT_GT(library, 0) << "the library's allocations are counted";
    for (int frame = 100; frame < 300; ++frame) {
        Frame(frame);
    }
    // Crossings must go on during the measured frames, or the event path would not have been
    // tested.
    EXPECT_GT(counter->calls, events);
    EXPECT_EQ(test::AllocationCount() - ours, 0);
    EXPECT_EQ(PhysicsWorld::libraryAllocationCount() - library, 0);
}

// Colliders switched off and on (the close-up's triggers, a customer's card, a seated
// customer's body made kinematic) keep their Bullet objects: after the first time,
// switching makes nothing, and a switched-on trigger reports a body already standing in
// it and a ray hits it again.
TEST_F(RunningShop, SwitchingCollidersAndBodiesOffAndOnMakesNothingAfterTheFirstTime)
{
    GameObject& zone = Box("SeatZone", {3.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f}, 0, true);
    auto* seatCounter = zone.AddComponent<TriggerCounter>();
    Rigidbody& sitter = Walker("Sitter", {3.0f, 0.0f, 0.0f});
    GameObject& card = Box("Card", {3.0f, 1.0f, 0.0f}, {0.1f, 0.1f, 0.1f});
    card.transform().SetParent(&sitter.transform());
    card.SetActive(false);
    Physics::Prewarm(sitter.gameObject());
    const auto cycle = [&](int frame) {
        zone.SetActive(frame % 20 >= 10);
        card.SetActive(frame % 30 >= 15);
        sitter.isKinematic = frame % 40 >= 20;
        Frame(frame);
    };
    for (int frame = 0; frame < 360; ++frame) { // the solver's pools reach their largest island
        cycle(frame);
    }
    const long library = PhysicsWorld::libraryAllocationCount();
    const int enters = seatCounter->calls;
    for (int frame = 360; frame < 480; ++frame) {
        cycle(frame);
        if (frame % 20 == 12) {
            RaycastHit hit;
            EXPECT_TRUE(Physics::Raycast({3.0f, 1.0f, 3.0f}, Vector3::back(), hit, 10.0f, ~0u,
                                         QueryTriggerInteraction::Collide) &&
                        (hit.collider->gameObject().name() == "SeatZone" || hit.collider->gameObject().name() == "Card"))
                << "frame " << frame;
        }
    }
    EXPECT_EQ(PhysicsWorld::libraryAllocationCount() - library, 0);
    EXPECT_GE(seatCounter->calls - enters, 12) << "each switch-on reports the sitter inside, each switch-off its exit";
}

} // namespace
} // namespace bd
