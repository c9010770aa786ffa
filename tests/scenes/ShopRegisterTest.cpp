/*
 * Plays through paying at the shop's register with the controls a player uses, once by card and
 * once by cash, and also checks the customer template and the start of the tutorial day. The
 * fixture loads the shop and keeps its two controllers for the helpers, so OpenShop has to run
 * before them. A payment needs its order kept: customer at the counter, player in the zone, enter
 * button, tap, settle. What differs between card and cash sits in a table, which one parameterized
 * test reads through member pointers.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "base/PhysicsLayers.h"
#include "base/PrefKeys.h"
#include "game/customers/AICharacterControl.h"
#include "game/tutorial/BookReadingScript.h"
#include "game/register/CashRegisterHandler.h"
#include "game/day/GameplayController.h"
#include "game/register/RegisterAmounts.h"
#include "game/tutorial/TutorialController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefab.h"
#include "platform/input/VirtualInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "scenes/customers/ShopCustomers.h"
#include "scenes/register/ShopRegister.h"
#include "tests/support/FrontendFixture.h"

namespace bd::test {
namespace {

// The real shop's register: a customer from the day's own template stands at the
// counter, the player walks into the register zone, steps in and takes the payment by
// tapping where the register camera shows the customer's hand.
class ShopRegisterTest : public FrontendTest {
protected:
    // Stores the prefs before loading, because the scene starts up from them: tutorial 0 gives the
    // tutorial day, 1 a regular one. It returns void because the ASSERT macros leave with a bare
    // return, so the controllers come out through the fixture's fields.
    void OpenShop(int tutorial)
    {
        prefs.SetInt(PrefKeys::Tutorial, tutorial);
        prefs.SetInt(PrefKeys::Day, 1);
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
        Step();
        AICharacterControl& customer = *object.GetComponent<AICharacterControl>();
        // Mode and target are set after the first frame, so nothing the customer sets up for
        // itself while starting can replace them.
        customer.paymentMode = paymentMode;
        customer.target = reg->returnEmptyPosition();
        reg->AddCharacterInList(&customer);
        return customer;
    }

    void WalkIntoRegisterZone()
    {
        GameObject* player = Find("Player");
        ASSERT_NE(player, nullptr);
        // Puts the player straight into the zone instead of walking there, then gives the zone
        // three frames to notice.
        player->transform().setPosition({4.4f, 0.0f, 0.7f});
        Step(3);
    }

    // A tap on the held payment as the register camera shows it.
    void TapHeld(const GameObject& held)
    {
        // The aim below is worked out from transforms, and the hand has been moving, so the
        // colliders are first brought to the same places.
        Physics::SyncTransforms();
        const Camera& camera = *reg->CashCamera->GetComponent<Camera>();
        // Aims at the middle of the box, since the object's own origin need not lie inside it. A
        // collider found here is taken to be a box, as the customer template makes it.
        const Vector3 onScreen = camera.WorldToScreenPoint(held.GetComponent<Collider>() != nullptr
                                                               ? held.transform().TransformPoint(held.GetComponent<BoxCollider>()->center)
                                                               : held.transform().position());
        EXPECT_GT(onScreen.z, 0.0f) << "in front of the register camera";
        reg->TapAt(onScreen.x, onScreen.y);
    }

    // Both pointers are null until OpenShop and belong to the loaded scene, not to the fixture.
    GameplayController* day = nullptr;
    CashRegisterHandler* reg = nullptr;
};

// How the player answers each payment once it is tapped: the popup it opens, and the
// keys that settle it.
struct PaymentCase {
    const char* name;
    int paymentMode;
    // Member pointers let one test body serve both cases: this one picks the card or the note on
    // the customer, the next one the matching popup on the register.
    GameObject* AICharacterControl::*held;
    GameObject* CashRegisterHandler::*popup;
    void (*settle)(CashRegisterHandler& reg);
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PaymentCase; without it a failing case would be printed as raw bytes.
void PrintTo(const PaymentCase& payment, std::ostream* out) { *out << payment.name; }

// Types what the terminal shows, then OK.
void TypeTheAmount(CashRegisterHandler& reg)
{
    // The last character on the screen is not typed: a screen reading 12.50$ would be entered as
    // 1, 2, the point, 5 and 0.
    const std::string shown = reg.cardScreenText->text.substr(0, reg.cardScreenText->text.size() - 1);
    for (const char key : shown) {
        reg.CardButton(std::string_view(&key, 1));
    }
    reg.OkBtnCard();
}

// Counts out the change from the largest notes down, then OK.
void CountTheChange(CashRegisterHandler& reg)
{
    // Counting in cents keeps fractions of a dollar out of the subtraction. With a 5 and a 1 in
    // the table, 700 cents would press 5 once and 1 twice; no change due goes straight to OK.
    Cents left = reg.payment.change;
    for (const Denomination& note : kDenominations) {
        while (left >= note.cents) {
            reg.CashButton(note.dollars());
            left -= note.cents;
        }
    }
    reg.OkBtnCash();
}

// The second column is the payment mode given to the customer: 1 for card, 0 for cash.
const PaymentCase kPayments[] = {
    {"Card", 1, &AICharacterControl::CardObject, &CashRegisterHandler::CardPopup, TypeTheAmount},
    {"Cash", 0, &AICharacterControl::CashObject, &CashRegisterHandler::CashPopup, CountTheChange},
};

class ShopRegisterPayment : public ShopRegisterTest, public ::testing::WithParamInterface<PaymentCase> {};

TEST_P(ShopRegisterPayment, IsTappedInTheHandAndPaidTheWayAPlayerDoes)
{
    const PaymentCase& payment = GetParam();
    OpenShop(1);
    AICharacterControl& customer = CustomerAtCounter(payment.paymentMode);
    EXPECT_FALSE(reg->EnterButton->activeInHierarchy());
    WalkIntoRegisterZone();
    ASSERT_TRUE(reg->EnterButton->activeInHierarchy()) << "the counter's zone shows the enter button";

    // The button is held through one frame and let go before the next, so press and release each
    // get a frame of their own.
    VirtualInput::SetButtonDown(CashRegisterHandler::kEnterButtonName);
    Step();
    VirtualInput::SetButtonUp(CashRegisterHandler::kEnterButtonName);
    Step();
    ASSERT_TRUE(reg->inCashRegister);
    // The dot binds tighter than the member pointer operator, so payment.held is read first and
    // then applied to the customer.
    GameObject& held = *(customer.*payment.held);
    EXPECT_TRUE(held.activeInHierarchy()) << "the called customer holds out the " << payment.name;
    Run(1.0); // the hand reaches out over the counter

    TapHeld(held);
    ASSERT_TRUE((reg->*payment.popup)->activeInHierarchy()) << "the " << payment.name << " is tapped through the register camera";
    EXPECT_FALSE(held.activeSelf()) << "a tapped payment is taken";
    EXPECT_EQ(payment.paymentMode != 0 ? reg->cardScreenText->text : reg->cashTotal->text, FormatRegisterAmount(customer.cashValue));

    // Has to be read before settling, which adds the customer's amount to this same pref.
    const float before = prefs.GetFloat(PrefKeys::Cash);
    payment.settle(*reg);
    EXPECT_TRUE(customer.goingOut()) << "settling what the register shows pays";
    EXPECT_FLOAT_EQ(prefs.GetFloat(PrefKeys::Cash), RoundToCents(before + customer.cashValue));
    EXPECT_TRUE(LogHas("design Gameplay:CashRegister_CharacterCompleted"));
}

// Each case is named after its table row, so a failure ends in /Card or /Cash; GoogleTest needs
// these names unique and without spaces.
INSTANTIATE_TEST_SUITE_P(Payments, ShopRegisterPayment, ::testing::ValuesIn(kPayments),
                         [](const auto& info) { return std::string(info.param.name); });

// The day's template itself carries the payments the register's tap sees: every copy's
// card and note hang under its hand bone with a trigger box on the payment layer, tagged
// as payments, wherever the template is used.
TEST(CustomerTemplatePayments, HangInTheHandAsTriggersOnThePaymentLayer)
{
    // A bare engine is enough here: the template is built straight into its scene, without the
    // shop or its prefs.
    Engine engine;
    Scene& scene = engine.activeScene();
    Transform& view = scene.CreateGameObject("View").transform();
    GameObject& copy = Instantiate(AddCustomerTemplate(scene, &view, &view), Vector3{}, Quaternion{});
    const AICharacterControl& customer = *copy.GetComponent<AICharacterControl>();
    for (GameObject* held : {customer.CardObject, customer.CashObject}) {
        ASSERT_NE(held, nullptr) << "the customer model's Card and Cash nodes";
        SCOPED_TRACE(held->name());
        EXPECT_EQ(held->layer(), PhysicsLayers::Payment);
        EXPECT_TRUE(held->CompareTag(CashRegisterHandler::kPaymentTag));
        ASSERT_NE(held->transform().parent(), nullptr);
        EXPECT_EQ(held->transform().parent()->gameObject().name(), "Hand.R") << "follows the hand as it reaches out";
        const BoxCollider* box = held->GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isTrigger) << "never bumps the counter";
        EXPECT_FALSE(held->activeSelf()) << "shown only when paying";
    }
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
    // The line is not expected to be complete at once, so the text is compared only after the
    // dialogue reports it done.
    RunUntil([&] { return dialogue->lineComplete(); }, 10.0);
    EXPECT_EQ(dialogue->Task->text, dialogue->story[0]);
}

} // namespace
} // namespace bd::test
