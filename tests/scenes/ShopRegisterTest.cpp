/*
 * Loads the shop scene with preset Tutorial and Day preferences, then checks a card payment at the
 * register and the opening of the tutorial day. OpenShop has to run first, because it fills the
 * day and reg pointers that the other helpers dereference. From there the payment test places a
 * customer, moves the player into the register zone, presses the enter button through VirtualInput
 * and taps at screen coordinates worked out from the register camera. Results are read from the
 * scene's objects, the stored Cash and the log.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/AICharacterControl.h"
#include "game/BookReadingScript.h"
#include "game/CashRegisterHandler.h"
#include "game/GameplayController.h"
#include "game/RegisterAmounts.h"
#include "game/TutorialController.h"
#include "platform/engine/Prefab.h"
#include "platform/input/VirtualInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "tests/support/FrontendFixture.h"

namespace bd::test {
namespace {

// The real shop's register: a customer from the day's own template stands at the
// counter, the player walks into the register zone, steps in and takes the payment by
// tapping where the register camera shows the customer's hand.
class ShopRegisterTest : public FrontendTest {
protected:
    void OpenShop(int tutorial)
    {
        // Both preferences are stored before the load so that the scene starts its day with them.
        prefs.SetInt("Tutorial", tutorial);
        prefs.SetInt("Day", 1);
        Load(SceneTable::Shop.name);
        Step();
        day = GameplayController::instance;
        reg = CashRegisterHandler::instance;
        ASSERT_NE(day, nullptr);
        ASSERT_NE(reg, nullptr);
    }

    AICharacterControl& CustomerAtCounter(int paymentMode)
    {
        const Transform& point = *reg->returnEmptyPosition();
        GameObject& object = Instantiate(*day->Character, point.position(), point.rotation());
        object.SetActive(true);
        // The new object lives through a frame before its payment mode and target are overwritten
        // and it joins the register's list.
        Step();
        AICharacterControl& customer = *object.GetComponent<AICharacterControl>();
        customer.paymentMode = paymentMode;
        customer.target = reg->returnEmptyPosition();
        reg->AddCharacterInList(&customer);
        return customer;
    }

    void WalkIntoRegisterZone()
    {
        GameObject* player = Find("Player");
        ASSERT_NE(player, nullptr);
        // The player is put in place directly, not walked; the steps after it give the zone frames
        // in which to notice.
        player->transform().setPosition({4.4f, 0.0f, 0.7f});
        Step(3);
    }

    // A tap on the held payment as the register camera shows it.
    void TapHeld(const GameObject& held)
    {
        // Brings the colliders in line with the moved transforms, so the tap meets the card where
        // the point was computed.
        Physics::SyncTransforms();
        const Camera& camera = *reg->CashCamera->GetComponent<Camera>();
        // Aims at the collider's center, taken from local to world space, or at the object's
        // position if it has no collider. A held object with a collider must have a box collider,
        // since its center is read.
        const Vector3 onScreen = camera.WorldToScreenPoint(held.GetComponent<Collider>() != nullptr
                                                               ? held.transform().TransformPoint(held.GetComponent<BoxCollider>()->center)
                                                               : held.transform().position());
        // The z of a screen point is its depth, and x and y mean a visible place only when it is
        // positive.
        EXPECT_GT(onScreen.z, 0.0f) << "in front of the register camera";
        reg->TapAt(onScreen.x, onScreen.y);
    }

    GameplayController* day = nullptr;
    CashRegisterHandler* reg = nullptr;
};

TEST_F(ShopRegisterTest, ACustomerPaysByCardAtTheCounterTheWayAPlayerDoes)
{
    OpenShop(1);
    AICharacterControl& customer = CustomerAtCounter(1);
    EXPECT_FALSE(reg->EnterButton->activeInHierarchy());
    WalkIntoRegisterZone();
    ASSERT_TRUE(reg->EnterButton->activeInHierarchy()) << "the counter's zone shows the enter button";

    VirtualInput::SetButtonDown(CashRegisterHandler::kEnterButtonName);
    Step();
    VirtualInput::SetButtonUp(CashRegisterHandler::kEnterButtonName);
    Step();
    ASSERT_TRUE(reg->inCashRegister);
    EXPECT_TRUE(customer.CardObject->activeInHierarchy()) << "the called customer holds out the card";
    Run(1.0); // the hand reaches out over the counter

    TapHeld(*customer.CardObject);
    ASSERT_TRUE(reg->CardPopup->activeInHierarchy()) << "the card is tapped through the register camera";
    EXPECT_EQ(reg->cardScreenText->text, FormatRegisterAmount(customer.cashValue));

    // The last character of the shown text is left off and the rest is typed key by key: "12.5$"
    // would be entered as 1, 2, the point and 5.
    const std::string shown = reg->cardScreenText->text.substr(0, reg->cardScreenText->text.size() - 1);
    for (const char key : shown) {
        // The view needs its explicit length of 1, because a single char has no terminator after
        // it.
        reg->CardButton(std::string_view(&key, 1));
    }
    // Read before OK is pressed, so that the payment can be checked as a difference whatever the
    // cash was.
    const float before = prefs.GetFloat("Cash");
    reg->OkBtnCard();
    EXPECT_TRUE(customer.goingOut) << "typing what the terminal shows (" << shown << ") pays";
    EXPECT_FLOAT_EQ(prefs.GetFloat("Cash"), RoundToCents(before + customer.cashValue));
    EXPECT_TRUE(LogHas("design Gameplay:CashRegister_CharacterCompleted"));
}

TEST_F(ShopRegisterTest, TheTutorialDayOpensWithItsFirstLineAndTheDoorMarker)
{
    OpenShop(0);
    BookReadingScript* dialogue = BookReadingScript::instance;
    TutorialController* tutorial = TutorialController::instance;
    ASSERT_NE(dialogue, nullptr);
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(dialogue->isActive);
    EXPECT_EQ(dialogue->story.size(), 12u);
    EXPECT_TRUE(tutorial->startToDoor->activeInHierarchy());
    EXPECT_FALSE(tutorial->doorToSofa->activeInHierarchy());
    // The line fills in over time, so its text is compared with the story only once it is
    // complete.
    RunUntil([&] { return dialogue->lineComplete(); }, 10.0);
    EXPECT_EQ(dialogue->Task->text, dialogue->story[0]);
}

} // namespace
} // namespace bd::test
