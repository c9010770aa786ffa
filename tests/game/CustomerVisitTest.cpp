/*
 * Follows a customer through the whole visit: in through the door, to its sofa point, to a seat,
 * to the register and out. The stage decides what each trigger or call may do, so the tests send
 * the same triggers at different stages and check that only the right one has an effect. Sofa
 * points and seat places are reserved by flags shared between customers, which must be taken and
 * released in step with the stages. Some tests walk the customers for real, while others call the
 * trigger handler directly to control the order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/anim/MultiAimConstraint.h"
#include "platform/engine/Log.h"
#include "platform/kits/firstperson/Activatable.h"
#include "tests/game/CustomerWorld.h"

namespace bd::test {
namespace {

using CustomerVisitTest = CustomerWorld;

// The interaction range stands for being selectable: zero means the player cannot pick the
// customer.
float Range(const AICharacterControl& customer) { return customer.GetComponent<Activatable>()->interactionRange; }

TEST_F(CustomerVisitTest, SelectableOnlyFromTheFrameItSitsOnItsPointUntilPicked)
{
    AICharacterControl& customer = AddCustomer({3.0f, 0.0f, -4.0f}, 0, 1);
    Step();
    // The range is checked before every step, so becoming selectable even one frame before sitting
    // down would fail. The 2400 frames only keep a customer who never arrives from hanging the
    // test.
    for (int frame = 0; customer.stage != VisitStage::OnSofa; ++frame) {
        ASSERT_EQ(Range(customer), 0.0f) << "not selectable while walking in or to its point";
        ASSERT_LT(frame, 60 * 40) << "never sat down";
        Step();
    }
    EXPECT_TRUE(customer.hasSat());
    EXPECT_EQ(Range(customer), AICharacterControl::kSelectableRange) << "selectable on the frame it arrives";
    EXPECT_EQ(customer.target, sofas[0]->sittingPoints[1]);
    // Reaching the point and settling on it are separate: the stage changes on arrival, and within
    // these frames the body comes to within two centimetres.
    Step(60);
    EXPECT_LT(Vector3::Distance(customer.transform().position(), sofas[0]->sittingPoints[1]->position()), 0.02f)
        << "seated on its exact point";

    customer.CustomerSelected();
    EXPECT_EQ(Range(customer), 0.0f) << "not selectable again once picked";
    EXPECT_EQ(customer.stage, VisitStage::ToChair);
    EXPECT_EQ(customer.seatIndex, 0);
    EXPECT_EQ(customer.target, area->SeatPoint[0]);
    // A set flag means the seat is taken, as the other tests here also use it.
    EXPECT_TRUE(Place(0).isAllowed);
    EXPECT_FALSE(sofas[0]->availablePoint[1]) << "its sofa point is free for the next customer";
}

TEST_F(CustomerVisitTest, OnlyItsOwnSofasTriggerGivesTheCustomerItsPointAndOnce)
{
    AICharacterControl& customer = AddCustomer({3.0f, 0.0f, -4.0f}, 0, 2);
    Step();
    // The handler is called directly, so the order of the sofas is certain and does not depend on
    // the path walked.
    customer.OnTriggerEnter(TriggerOf(*sofas[1]));
    EXPECT_EQ(customer.stage, VisitStage::Arriving) << "another sofa walked through on the way";
    EXPECT_EQ(customer.target, &sofas[0]->transform());
    customer.OnTriggerEnter(TriggerOf(*sofas[0]));
    EXPECT_EQ(customer.stage, VisitStage::TakingPoint);
    EXPECT_EQ(customer.target, sofas[0]->sittingPoints[2]) << "its own sofa, with its own point";
    customer.OnTriggerEnter(TriggerOf(*sofas[1]));
    customer.OnTriggerEnter(TriggerOf(*sofas[0]));
    EXPECT_EQ(customer.target, sofas[0]->sittingPoints[2]) << "a second sofa trigger changes nothing";
}

// A customer of the far sofa walks in through the near sofa's trigger; a customer then
// given the same point number on the near sofa must find it free. Taking the near
// sofa's point had two customers on one point, the second pushing at the first for ever.
TEST_F(CustomerVisitTest, WalkingThroughAnotherSofaTheCustomerSitsOnItsOwnPoint)
{
    AICharacterControl& far = AddCustomer({-4.0f, 0.0f, -5.5f}, 1, 1);
    ASSERT_TRUE(SitDown(far));
    // Sitting somewhere is not enough. The distance tells the customer's own point from the same
    // numbered point on the other sofa.
    EXPECT_LT(Vector3::Distance(far.transform().position(), sofas[1]->sittingPoints[1]->position()), 0.2f);
    AICharacterControl& near = AddCustomer({-4.0f, 0.0f, -5.5f}, 0, 1);
    ASSERT_TRUE(SitDown(near));
    EXPECT_LT(Vector3::Distance(near.transform().position(), sofas[0]->sittingPoints[1]->position()), 0.2f);
}

TEST_F(CustomerVisitTest, TheSeatTriggerTakesTheCustomerOnlyAtItsTakenSeatAndOnce)
{
    AICharacterControl& customer = AddCustomer({-4.0f, 0.0f, 0.0f});
    ASSERT_TRUE(SitDown(customer));
    customer.OnTriggerEnter(TriggerOf(Place(0)));
    EXPECT_TRUE(customer.gameObject().activeSelf()) << "a free seat's place does nothing";

    // Marking seat 0 as taken makes the pick fall on seat 1, so a taken place that is not the
    // customer's own can be tried first.
    Place(0).isAllowed = true; // someone else's seat
    customer.CustomerSelected();
    EXPECT_EQ(customer.seatIndex, 1);
    customer.OnTriggerEnter(TriggerOf(Place(0)));
    EXPECT_TRUE(customer.gameObject().activeSelf()) << "another customer's taken seat is walked past";
    EXPECT_FALSE(Chair(0).gameObject().activeSelf());

    customer.OnTriggerEnter(TriggerOf(Place(1)));
    EXPECT_FALSE(customer.gameObject().activeSelf()) << "vanishes into its chair";
    EXPECT_EQ(customer.stage, VisitStage::InChair);
    EXPECT_TRUE(Chair(1).gameObject().activeSelf());
    // The chair takes over what it needs from the customer, who is switched off but must stay
    // alive to come back after the work.
    EXPECT_EQ(Chair(1).selectCharacter, &customer.gameObject());
    EXPECT_EQ(Chair(1).LegSelected, customer.LegValue);
    EXPECT_TRUE(Place(1).placeParticles->gameObject().activeSelf());

    customer.SetAfterDone();
    EXPECT_TRUE(customer.gameObject().activeSelf());
    // With the flag set again, the place looks just as it did when it took the customer. Only the
    // stage, now past the chair, keeps the customer from vanishing a second time.
    Place(1).isAllowed = true; // the next customer's reservation
    customer.OnTriggerEnter(TriggerOf(Place(1)));
    EXPECT_TRUE(customer.gameObject().activeSelf()) << "walking out through seat places does nothing";
}

// The way to the register may cross the exit's trigger, so the customer may only disappear there
// after AfterCash. Being called and handing over the money are both too early.
TEST_F(CustomerVisitTest, OutsideIsIgnoredUntilThePaymentIsDone)
{
    AICharacterControl& customer = AddCustomer({3.0f, 0.0f, -4.0f});
    Step();
    Collider& street = *outside->gameObject().GetComponent<Collider>();
    customer.OnTriggerEnter(street);
    EXPECT_TRUE(customer.gameObject().activeSelf());
    customer.SetInCash();
    customer.CashGiven();
    customer.OnTriggerEnter(street);
    EXPECT_TRUE(customer.gameObject().activeSelf()) << "paying is not leaving";
    customer.AfterCash();
    customer.OnTriggerEnter(street);
    EXPECT_FALSE(customer.gameObject().activeSelf());
}

// A pick that finds no seat must change nothing: stage, range, sofa point and target stay as they
// were. Otherwise the customer could not be picked again, or would lose its point to someone else.
TEST_F(CustomerVisitTest, WithEverySeatTakenAPickOnlyLogsAndTheCustomerWaitsOn)
{
    AICharacterControl& customer = AddCustomer({-4.0f, 0.0f, 0.0f}, 1, 0);
    ASSERT_TRUE(SitDown(customer));
    Place(0).isAllowed = true;
    Place(1).isAllowed = true;
    // Capturing starts just before the pick, so the message can only come from it.
    LogCapture log;
    customer.CustomerSelected();
    EXPECT_TRUE(log.contains("Seat not availble"));
    EXPECT_EQ(customer.stage, VisitStage::OnSofa);
    EXPECT_EQ(Range(customer), AICharacterControl::kSelectableRange);
    EXPECT_TRUE(sofas[1]->availablePoint[0]) << "keeps its sofa point";
    EXPECT_EQ(customer.target, sofas[1]->sittingPoints[0]);

    Place(1).isAllowed = false;
    customer.CustomerSelected();
    EXPECT_EQ(customer.seatIndex, 1) << "picked again once a seat is free";
}

TEST_F(CustomerVisitTest, PaymentModeAndPriceAreFixedWhenTheCustomerStarts)
{
    int card = 0;
    for (int i = 0; i < 40; ++i) {
        AICharacterControl& customer = AddCustomer({2.0f, 0.0f, -5.0f + 0.2f * static_cast<float>(i % 5)});
        // Set before the first step, because the price is taken from the style when the customer
        // starts. The remainder goes through every style in turn.
        customer.GetComponent<StyleHandler>()->selectedStyle = i % StyleHandler::kStyleCount;
        Step();
        const StyleHandler& style = *customer.GetComponent<StyleHandler>();
        EXPECT_EQ(customer.cashValue, style.selected().cashValue);
        ASSERT_TRUE(customer.paymentMode == 0 || customer.paymentMode == 1);
        // Card is 1 and cash is 0, so the sum is the number of card customers.
        card += customer.paymentMode;
        customer.SetInCash();
        EXPECT_EQ(customer.CardObject->activeSelf(), customer.paymentMode == 1);
        EXPECT_EQ(customer.CashObject->activeSelf(), customer.paymentMode == 0);
        if (style.returnPaintState()) {
            EXPECT_NE(style.returnBeforePaintMaterial(), style.returnAfterPaintMaterial()) << "drawn from two lists";
        } else {
            EXPECT_EQ(style.returnBeforePaintMaterial(), style.returnAfterPaintMaterial());
        }
        if (style.returnMaskState()) {
            EXPECT_GE(style.returnMaskValue(), 0);
            EXPECT_LE(style.returnMaskValue(), 3);
        }
        // Switched off so that forty customers do not crowd the same few places.
        customer.gameObject().SetActive(false);
    }
    // Wide limits around an even split of 20: they catch a mode that is stuck or very rare without
    // failing on ordinary chance.
    EXPECT_GT(card, 5);
    EXPECT_LT(card, 35);
}

// The head's weight moves 0.05 a frame towards the asked value, held within 0..1, ends
// exactly on it and then stays.
TEST_F(CustomerVisitTest, TheHeadAimRampsByAStepAFrameAndEndsExactly)
{
    struct Case {
        float from;
        int value;
        float end;
        int frames;
    };
    // The frames are the distance divided by 0.05: a full swing takes 20, and 0.5 to 1 takes 10.
    // The 7 and -3 are held to 1 and 0 and so take 20 too. Asking for the value already reached
    // still needs one frame to finish.
    const Case cases[] = {{0.0f, 1, 1.0f, 20}, {1.0f, 0, 0.0f, 20}, {0.0f, 7, 1.0f, 20},
                          {1.0f, -3, 0.0f, 20}, {0.5f, 1, 1.0f, 10}, {1.0f, 1, 1.0f, 1}};
    for (const Case& c : cases) {
        AICharacterControl& customer = AddCustomer({2.0f, 0.0f, -5.0f});
        Step();
        customer.SendIn();
        customer.myHeadRig->setWeight(c.from);
        customer.SetRigValue(c.value);
        int frames = 0;
        float last = c.from;
        // The limit of 100 keeps a ramp that never finishes from looping for ever; the frame count
        // below then fails.
        while (customer.changingHeadValue && frames < 100) {
            Step();
            ++frames;
            const float now = customer.myHeadRig->weight();
            ASSERT_GE(now, 0.0f);
            ASSERT_LE(now, 1.0f);
            // The small allowance is for float rounding in the difference, not for a bigger step.
            ASSERT_LE(std::fabs(now - last), AICharacterControl::kHeadAimStep + 1e-4f);
            last = now;
        }
        EXPECT_EQ(frames, c.frames) << c.from << " to " << c.value;
        // Compared exactly, because repeated steps of 0.05 need not add up to 1 in floats; the
        // ramp has to end on the target itself.
        EXPECT_EQ(customer.myHeadRig->weight(), c.end) << "exactly on the target";
        Step(5);
        EXPECT_EQ(customer.myHeadRig->weight(), c.end) << "and stays there";
        customer.gameObject().SetActive(false);
    }
}

// A whole visit with every stop, counting the agent's planned paths: one per new place
// to go, however often the customer repeats its destination.
TEST_F(CustomerVisitTest, PathsArePlannedOncePerDestinationOverAVisit)
{
    AICharacterControl& customer = AddCustomer({3.0f, 0.0f, -4.0f}, 0, 0);
    int changes = 0;
    // Far from any place in the shop, so the first destination counts as a change.
    Vector3 last{1e9f, 0.0f, 0.0f};
    // Counts a change only when the target has moved by more than the agent's own tolerance, so
    // the count uses the same idea of a new place as the agent's planning. A customer sitting in
    // its chair is switched off and is not watched.
    const auto watch = [&] {
        if (customer.target != nullptr && customer.gameObject().activeSelf() &&
            Vector3::Distance(customer.target->position(), last) > NavMeshAgent::kDestinationTolerance) {
            last = customer.target->position();
            ++changes;
        }
    };
    // The watch runs before the condition on every frame, so a destination set in the last frame
    // is still seen.
    const auto runWatching = [&](const std::function<bool()>& done) {
        return RunUntil([&] {
            watch();
            return done();
        });
    };
    Step();
    ASSERT_TRUE(runWatching([&] { return customer.stage == VisitStage::OnSofa; }));
    customer.CustomerSelected();
    ASSERT_TRUE(runWatching([&] { return !customer.gameObject().activeSelf(); }));
    // Read before the customer comes back, to separate the way in (sofa, point, seat) from the
    // queue and the way out.
    const int plansBeforeTheChair = customer.agent->pathPlanCount();
    customer.SetAfterDone();
    ASSERT_TRUE(runWatching([&] {
        return Vector3::Distance(customer.transform().position(), queue->PointForQue[0]->position()) < 0.2f;
    }));
    customer.SetInCash();
    Step(30);
    customer.CashGiven();
    customer.AfterCash();
    customer.target = outside; // the day controller's way out
    const bool gone = runWatching([&] { return !customer.gameObject().activeSelf(); });
    ASSERT_TRUE(gone);
    EXPECT_EQ(changes, 5) << "sofa, its point, the seat, the queue, outside";
    // Switched off in the chair, the agent forgot its destination; it plans anew then.
    EXPECT_EQ(plansBeforeTheChair, 3);
    EXPECT_EQ(customer.agent->pathPlanCount(), changes);
}

TEST_F(CustomerVisitTest, ACustomerPushedOffItsWayByAnotherStillReachesItsPoint)
{
    // Two customers walking towards each other on nearly the same line, each to the
    // other's start.
    AICharacterControl& east = AddCustomer({3.0f, 0.0f, 0.0f});
    AICharacterControl& west = AddCustomer({-2.0f, 0.0f, 0.15f});
    Transform& eastGoal = engine.activeScene().CreateGameObject("EastGoal").transform();
    eastGoal.setPosition({-2.0f, 0.0f, 0.0f});
    Transform& westGoal = engine.activeScene().CreateGameObject("WestGoal").transform();
    westGoal.setPosition({3.0f, 0.0f, 0.15f});
    east.target = &eastGoal;
    west.target = &westGoal;
    Step();
    float offLine = 0.0f;
    // The agent halts within its stopping distance, so arrival is measured from there with five
    // centimetres to spare.
    const auto there = [](const AICharacterControl& c) {
        return Vector3::Distance(c.transform().position(), c.target->position()) <= c.agent->stoppingDistance + 0.05f;
    };
    ASSERT_TRUE(RunUntil([&] {
        // Keeps the largest sideways distance of either customer. They start at 0 and 0.15, so a
        // value above 0.2 can only come from stepping aside.
        offLine = std::max({offLine, std::fabs(east.transform().position().z), std::fabs(west.transform().position().z)});
        return there(east) && there(west);
    }, 30.0f));
    EXPECT_GT(offLine, 0.2f) << "they had to step round each other";

    // A shove sideways mid-way (another customer's body) does not lose the way.
    eastGoal.setPosition({1.0f, 0.0f, -4.0f});
    // Ninety frames put the customer on its way to the moved goal before it is shoved.
    Step(90);
    // Moves the body directly and leaves the target alone, so the agent has to find its way back
    // from a place it did not walk to.
    east.transform().setPosition(east.transform().position() + Vector3{0.0f, 0.0f, 1.2f});
    EXPECT_TRUE(RunUntil([&] { return there(east); }, 20.0f));
}

} // namespace
} // namespace bd::test
