/*
 * Plays a new player's day in the shop scene up to its end popup, checking the marker arrows and
 * dialogue at each stop, then the saved preferences and the analytics log. The fixture loads the
 * scene and keeps pointers to its day, register, guide and dialogue objects; two helpers then
 * drive the story, one reading lines and one placing the player. In the long test each step builds
 * on the state left by the one before, so its steps cannot be reordered. Two short tests start
 * from their own fresh load and cover skipping the guide and walking by real input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/PrefKeys.h"
#include "base/UiNames.h"
#include "game/customers/AICharacterControl.h"
#include "game/tutorial/BookReadingScript.h"
#include "game/register/CashRegisterHandler.h"
#include "game/day/GameplayController.h"
#include "game/register/RegisterAmounts.h"
#include "game/tutorial/TutorialController.h"
#include "game/grooming/WorkingAreaController.h"
#include "platform/input/VirtualInput.h"
#include "platform/kits/firstperson/FirstPersonController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "tests/support/FrontendFixture.h"

namespace bd::test {
namespace {

// A new player's first day in the real shop, led by the dialogue and the markers: each
// line is read to its end and NEXT pressed; the player walks through the door and into
// the counter's zone, picks the customer, and pays by card with the keypad's buttons.
// The grooming's drags are the working area's own test; here Complete is pressed for them.
class ShopTutorialDayTest : public FrontendTest {
protected:
    void SetUp() override
    {
        FrontendTest::SetUp();
        // Saved before the load, so the scene finds day 1 from its start.
        prefs.SetInt(PrefKeys::Day, 1);
        Load(SceneTable::Shop.name);
        Step();
        day = GameplayController::instance;
        reg = CashRegisterHandler::instance;
        guide = TutorialController::instance;
        dialogue = BookReadingScript::instance;
        // A fatal failure in SetUp keeps the test body from running, so the tests use these four
        // pointers without checking them again.
        ASSERT_TRUE(day && reg && guide && dialogue);
    }

    // Reads `lines` lines, pressing NEXT after each as soon as it shows.
    void Read(int lines)
    {
        // The count is exact. With Read(2), a panel that closes after one line fails the check at
        // the top of the second round, and one that still has a third line fails the check after
        // the loop.
        for (int i = 0; i < lines; ++i) {
            ASSERT_TRUE(dialogue->isActive) << "line " << dialogue->textIndex << " is not open";
            RunUntil([&] { return Shown(UiNames::NextButton); }, 10.0);
            // Copied before NEXT is pressed, because the press moves the panel on.
            read.push_back(dialogue->Task->text);
            Press(UiNames::NextButton);
            Step();
        }
        EXPECT_FALSE(dialogue->isActive) << "the panel closes after line " << dialogue->textIndex - 1;
    }
    void WalkTo(Vector3 place)
    {
        // The player is placed, not walked, so nothing between the two spots is touched. The three
        // frames let the zones notice the arrival.
        Find("Player")->transform().setPosition(place);
        Step(3);
    }
    AICharacterControl* Customer() const
    {
        // Null until a customer is in the scene, so a waiting loop can poll this.
        GameObject* object = Find("Customer");
        return object != nullptr ? object->GetComponent<AICharacterControl>() : nullptr;
    }
    // The first entry starting with `prefix`, or the log's size.
    std::size_t LogIndex(std::string_view prefix) const
    {
        const auto& log = analytics.log();
        return static_cast<std::size_t>(
            std::find_if(log.begin(), log.end(), [&](const std::string& e) { return e.starts_with(prefix); }) - log.begin());
    }

    GameplayController* day = nullptr;
    CashRegisterHandler* reg = nullptr;
    TutorialController* guide = nullptr;
    BookReadingScript* dialogue = nullptr;
    std::vector<std::string> read;
};

TEST_F(ShopTutorialDayTest, TheGuideLeadsFromTheDoorToThePaymentAndEndsTheDay)
{
    EXPECT_TRUE(guide->startToDoor->activeInHierarchy());
    Read(2);

    WalkTo({3.0f, 0.0f, -3.4f}); // into the doorway
    EXPECT_FALSE(guide->startToDoor->activeInHierarchy());
    EXPECT_TRUE(guide->doorToSofa->activeInHierarchy());
    Read(2);
    // Leaving the doorway and coming back enters the zone a second time, which must not open the
    // lines again.
    WalkTo({0.0f, 0.0f, -1.0f});
    WalkTo({3.0f, 0.0f, -3.4f});
    EXPECT_FALSE(dialogue->isActive) << "the door's lines come once a day";

    RunUntil([&] { return Customer() != nullptr && Customer()->stage == VisitStage::OnSofa; }, 60.0);
    // Held to the end of the test: at the chair the customer is only switched off, and the same
    // object later walks to the register.
    AICharacterControl& customer = *Customer();
    customer.CustomerSelected(); // the interact button on the seated customer
    EXPECT_TRUE(guide->sofaToChair->activeInHierarchy());
    Read(1);

    // The customer takes the chair; the player steps up to it and the chair view opens.
    RunUntil([&] { return !customer.gameObject().activeSelf(); }, 40.0);
    WorkingAreaController& area = *WorkingAreaController::instance;
    // Placed short of the seat first, so that the next move is a fresh entry from outside.
    WalkTo(area.SeatPoint[0]->position() + Vector3{0.0f, 0.0f, -3.0f});
    WalkTo(area.SeatPoint[0]->position());
    ASSERT_TRUE(area.isWorking) << "stepping into the taken seat starts the work";
    EXPECT_FALSE(guide->sofaToChair->activeInHierarchy());
    EXPECT_FALSE(Shown(UiNames::ReferenceCloseBtn)) << "on the first visit the guide shows the close button";
    Read(2);
    ASSERT_TRUE(Shown(UiNames::ReferenceCloseBtn));
    Press(UiNames::ReferenceCloseBtn);
    Step();
    EXPECT_EQ(dialogue->groomingControls()->alpha, 0.0f) << "the grooming controls wait for the line";
    Read(1);
    EXPECT_EQ(dialogue->groomingControls()->alpha, 1.0f);
    area.CharacterDone(true); // Complete, once the style reaches 90 %
    EXPECT_TRUE(guide->ChairToCashRegister->activeInHierarchy());
    Read(1);

    const Transform& front = *reg->PointForQue[0];
    RunUntil([&] { return Vector3::Distance(customer.transform().position(), front.position()) < 0.3f; }, 40.0);
    WalkTo({4.4f, 0.0f, 0.7f}); // behind the counter
    ASSERT_TRUE(Shown(UiNames::EnterCashRegister));
    // Down for one frame, then up for one, so the register sees a single complete press.
    VirtualInput::SetButtonDown(CashRegisterHandler::kEnterButtonName);
    Step();
    VirtualInput::SetButtonUp(CashRegisterHandler::kEnterButtonName);
    Step();
    EXPECT_FALSE(guide->ChairToCashRegister->activeInHierarchy());
    // Fixes the payment as card, whatever the customer came with; the log must later hold
    // PaymentMode_Card.
    customer.paymentMode = 1;
    customer.SetInCash(); // shows the card the player is asked to tap
    customer.CashObject->SetActive(false);
    Read(1);
    EXPECT_TRUE(guide->arrowPointing->activeInHierarchy()) << "the counter arrow points at the payment";

    Run(1.0);
    // Brings the colliders in line with the moved objects before the tap looks for the card.
    Physics::SyncTransforms();
    const BoxCollider& card = *customer.CardObject->GetComponent<BoxCollider>();
    // The collider's centre is in the card's own space. It becomes a world point, then a screen
    // point of the register's camera, so the tap still lands if the card or camera is moved.
    const Vector3 onScreen = reg->CashCamera->GetComponent<Camera>()->WorldToScreenPoint(
        customer.CardObject->transform().TransformPoint(card.center));
    reg->TapAt(onScreen.x, onScreen.y);
    ASSERT_TRUE(Shown(UiNames::CardPopup));
    EXPECT_FALSE(guide->arrowPointing->activeInHierarchy());
    Read(1);

    // The last character on the card screen has no part in the typing and is dropped. An amount of
    // 25 followed by one sign leaves "25", so Key2 and then Key5 are pressed.
    const std::string due = reg->cardScreenText->text.substr(0, reg->cardScreenText->text.size() - 1);
    for (const char key : due) {
        Press("Key" + std::string(1, key));
    }
    Press(UiNames::CardOk);
    Step();
    EXPECT_TRUE(customer.goingOut());
    EXPECT_FALSE(day->dayEnded()) << "the last line ends the tutorial day, not the quota";
    Read(1);
    EXPECT_TRUE(day->dayEnded());
    EXPECT_TRUE(Shown(UiNames::DayEndPopup));

    EXPECT_EQ(prefs.GetInt(PrefKeys::Tutorial), 1);
    // The saved day has not moved on while the end popup shows.
    EXPECT_EQ(prefs.GetInt(PrefKeys::Day), 1);
    // The Read calls above add up to 2+2+1+2+1+1+1+1+1 = 12.
    ASSERT_EQ(read.size(), 12u);
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i], dialogue->story[i]) << "line " << i << " typed in full, in order";
    }
    const std::vector<std::size_t> order{LogIndex("progression Start GamePlay Day_0"),
                                         LogIndex("progression Start GamePlay Style_Started_"),
                                         LogIndex("progression Complete GamePlay Style_Ended_"),
                                         LogIndex("design Gameplay:CashRegister_Enter"),
                                         LogIndex("design Gameplay:PaymentMode_Card"),
                                         LogIndex("design Gameplay:CashRegister_CharacterCompleted"),
                                         LogIndex("progression Complete GamePlay Day_0")};
    // An event that was not logged has the log's size as its index: in a log of 20 entries it gets
    // 20, and 20 < 20 fails.
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_LT(order[i], analytics.log().size()) << "event " << i << " reported";
        if (i > 0) {
            EXPECT_LT(order[i - 1], order[i]) << "event " << i << " in order";
        }
    }
}

TEST_F(ShopTutorialDayTest, SkippingEndsTheGuideForTheRestOfTheDay)
{
    Press(UiNames::SkipButton);
    Step();
    EXPECT_EQ(prefs.GetInt(PrefKeys::Tutorial), 1);
    EXPECT_FALSE(Shown(UiNames::TutorialCanvas));
    // This doorway opens two lines in the long test; after a skip it must stay silent.
    WalkTo({3.0f, 0.0f, -3.4f});
    EXPECT_FALSE(dialogue->isActive);
    EXPECT_TRUE(guide->startToDoor->activeInHierarchy()) << "markers stay as they were";
}

TEST_F(ShopTutorialDayTest, WalkingOutThroughTheDoorOpensItsLines)
{
    Read(2);
    auto& player = *Find("Player")->GetComponent<FirstPersonController>();
    player.SetLook(129.0f, 0.0f); // from the start towards the door
    VirtualInput::SetAxis("Vertical", 1.0f);
    // Ends at the first opened line, or once the player is well past the doorway at z -3.4, so a
    // missed zone fails quickly and reports where the player got to.
    RunUntil([&] { return dialogue->isActive || Find("Player")->transform().position().z < -6.0f; }, 6.0);
    // The axis is static state and would keep pushing the player in later tests if left at 1.
    VirtualInput::SetAxis("Vertical", 0.0f);
    EXPECT_TRUE(dialogue->isActive) << "walked to " << Find("Player")->transform().position().x << ", "
                                    << Find("Player")->transform().position().z;
}

} // namespace
} // namespace bd::test
