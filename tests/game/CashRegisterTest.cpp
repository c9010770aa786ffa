/*
 * Checks the cash register from the queue to the credited payment. Each customer follows the same
 * order: join the queue, be called when the player enters or the previous payment completes, have
 * the card or cash tapped, get the amount typed or the change counted out, and leave on OK. The
 * register's payment object holds the stage, the typed text and the amounts in whole cents, and it
 * decides which presses count. A completed payment also reaches the day controller, which adds the
 * cash, counts the customer and may end the day.
 */
#include <gtest/gtest.h>

#include "base/PrefKeys.h"
#include "game/register/RegisterAmounts.h"
#include "tests/support/CheckoutTestSupport.h"

namespace bd::test {
namespace {

class CashRegisterTest : public CheckoutTest {
protected:
    // The register is added to a day that is already open, and the extra frame lets it start
    // before a test uses it.
    void SetUp() override
    {
        CheckoutTest::SetUp();
        OpenRegularDay(3);
        AddRegister();
        Step();
    }

    // A cash customer called and tapped, with the change set to `change`.
    AICharacterControl& PayingCash(float due, float change)
    {
        AICharacterControl& customer = Queue(due, false);
        EnterRegister();
        TapPayment();
        EXPECT_TRUE(Shown(reg->CashPopup));
        // The change can only be set after the tap, because the tap picks the amount handed over
        // and works out the change from it. The handed-over amount is left alone, so it need not
        // match the change afterwards. A change of 48.47 is stored as 4847.
        reg->payment.change = WholeCents(change);
        return customer;
    }
    // Counts plays by clip name since the start of the test or the last clear of the sounds.
    std::size_t Played(const AudioClip* clip) const { return sounds.count(clip->name()); }
};

TEST_F(CashRegisterTest, CustomersQueueOnPointsZeroOneTwoThenAllOnTheLastAndMoveUp)
{
    std::vector<AICharacterControl*> queue;
    for (int i = 0; i < 5; ++i) {
        queue.push_back(&Queue(10.0f, true));
    }
    const std::vector<Transform*>& points = reg->PointForQue;
    // The queue has three points, so places 3 and 4 share the last one and customers standing
    // there overlap in target.
    const Transform* expected[] = {points[0], points[1], points[2], points[2], points[2]};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(queue[static_cast<std::size_t>(i)]->target, expected[i]) << "customer " << i;
    }
    reg->AddCharacterInList(queue[1]);
    EXPECT_EQ(reg->CharactersInRegister.size(), 5u) << "a customer queues once";

    // The first customer pays, and everyone moves up one place: 1 to 0, 2 to 1, 3 to 2, while 4
    // becomes 3 and is held at point 2.
    EnterRegister();
    TapPayment();
    Type("10");
    reg->OkBtnCard();
    ASSERT_EQ(reg->CharactersInRegister.size(), 4u);
    EXPECT_TRUE(queue[0]->goingOut());
    EXPECT_EQ(queue[1]->target, points[0]);
    EXPECT_EQ(queue[2]->target, points[1]);
    EXPECT_EQ(queue[3]->target, points[2]);
    EXPECT_EQ(queue[4]->target, points[2]) << "beyond the last point it keeps the last point";
    EXPECT_TRUE(Shown(queue[1]->CardObject)) << "the next customer is called at once";
    EXPECT_TRUE(reg->payment.customerCalled());
    EXPECT_TRUE(reg->payment.awaitingTap());
}

// Customers are called at two moments, when the player enters and when a payment completes.
// Someone who joins an empty queue while the player is inside therefore waits until the player
// steps out and in again.
TEST_F(CashRegisterTest, EnteringSwitchesTheViewOnceAndLeavingKeepsTheCalledCustomer)
{
    PressEnter();
    EXPECT_FALSE(reg->inCashRegister) << "the enter button is shown only in the counter's zone";

    EnterRegister();
    EXPECT_TRUE(reg->inCashRegister);
    EXPECT_FALSE(Shown(reg->PlayerMain));
    EXPECT_EQ(reg->CanvasMain->GetComponent<CanvasGroup>()->alpha, 0.0f);
    EXPECT_TRUE(Shown(reg->CashCamera));
    EXPECT_TRUE(Shown(reg->CashCanvas));
    EXPECT_FALSE(reg->payment.customerCalled()) << "an empty queue calls nobody";

    AICharacterControl& late = Queue(12.0f, false);
    Step();
    EXPECT_FALSE(reg->payment.customerCalled()) << "joining never calls a customer";
    PressEnter();
    // The count of one also shows that the first press, made outside the zone, was not reported.
    EXPECT_EQ(LogCount("design Gameplay:CashRegister_Enter"), 1) << "pressing enter again inside does nothing";

    reg->SetEnterButton(false);
    EXPECT_TRUE(reg->inCashRegister) << "leaving the zone keeps the register view";
    reg->exitCashRegister();
    EXPECT_TRUE(Shown(reg->PlayerMain));
    EXPECT_EQ(reg->CanvasMain->GetComponent<CanvasGroup>()->alpha, 1.0f);
    EXPECT_FALSE(Shown(reg->CashCamera));
    EXPECT_TRUE(LogHas("design Gameplay:CashRegister_Exit"));

    EnterRegister();
    EXPECT_TRUE(reg->payment.customerCalled()) << "entering again calls the customer who joined meanwhile";
    EXPECT_TRUE(Shown(late.CashObject));
    reg->exitCashRegister();
    // Hiding the held-out cash by hand makes a repeated call visible, since calling a customer
    // would switch it on again.
    late.CashObject->SetActive(false);
    EnterRegister();
    EXPECT_FALSE(Shown(late.CashObject)) << "a called customer is not called a second time";
    TapPayment();
    EXPECT_FALSE(Shown(reg->CashPopup)) << "nothing held out, nothing to tap";
    // The stage has been waiting for the tap all along, so the tap works as soon as there is
    // something to hit.
    late.CashObject->SetActive(true);
    TapPayment();
    EXPECT_TRUE(Shown(reg->CashPopup)) << "still payable after leaving and entering";
}

TEST_F(CashRegisterTest, TheTapOpensTheTerminalOrTheCashGameAndIsReported)
{
    AICharacterControl& card = Queue(25.0f, true);
    AICharacterControl& cash = Queue(15.0f, false);
    EnterRegister();
    reg->TapAt(1.0f, 1.0f);
    EXPECT_TRUE(reg->payment.awaitingTap()) << "a tap beside the card hits nothing";
    TapPayment();
    EXPECT_FALSE(reg->payment.awaitingTap());
    EXPECT_FALSE(Shown(card.CardObject)) << "the card is taken";
    EXPECT_TRUE(Shown(reg->CardPopup));
    EXPECT_TRUE(Shown(reg->CardScreen));
    EXPECT_EQ(reg->cardScreenText->text, "25.00$");
    EXPECT_TRUE(LogHas("design Gameplay:PaymentMode_Card"));
    // The customer has already been taken past the waiting stage, so a second tap must not open or
    // report the payment again.
    TapPayment();
    EXPECT_EQ(LogCount("design Gameplay:PaymentMode_Card"), 1) << "one tap per customer";

    // Completing the card payment calls the cash customer at once, which is why the next tap needs
    // no new entry to the register.
    Type("25.00");
    reg->OkBtnCard();
    EXPECT_FALSE(Shown(reg->CardPopup));
    TapPayment();
    EXPECT_TRUE(Shown(reg->CashPopup));
    EXPECT_TRUE(Shown(reg->CashScreen));
    // The amount handed over varies, so only its limits are checked: at least the 15.00 due and at
    // most 100.00.
    EXPECT_GE(reg->payment.handedOver, 1500);
    EXPECT_LE(reg->payment.handedOver, 10000);
    EXPECT_EQ(reg->payment.change, reg->payment.handedOver - 1500);
    EXPECT_EQ(reg->cashTotal->text, "15.00$");
    EXPECT_EQ(reg->cashReturn->text, FormatRegisterCents(reg->payment.change));
    EXPECT_EQ(reg->cashGiving->text, "0.00$");
    EXPECT_EQ(reg->cashGiving->color, Color::white()) << "nothing counted yet: neutral, not a green '0$'";
    EXPECT_TRUE(LogHas("design Gameplay:PaymentMode_Cash"));
    (void)cash;
}

TEST_F(CashRegisterTest, ExactChangeCountedOutTurnsGreenAndCompletesThePayment)
{
    // Starting from 100 shows what is credited: 100 + 15 = 115, without the 48.47 that goes back
    // to the customer.
    prefs.SetFloat(PrefKeys::Cash, 100.0f);
    AICharacterControl& customer = PayingCash(15.0f, 48.47f);
    // Ten pieces: 45 in notes, 3 in ones, then 0.25 + 0.10 + 0.10 + 0.01, which makes 48.46. The
    // eleventh piece brings it to 48.47.
    Count({20, 20, 5, 1, 1, 1, 0.25f, 0.1f, 0.1f, 0.01f});
    EXPECT_EQ(reg->cashGiving->color, Color::red()) << "one cent short";
    Count({0.01f});
    EXPECT_EQ(reg->cashGiving->text, "48.47$");
    EXPECT_EQ(reg->cashGiving->color, Color::green());
    EXPECT_EQ(CashOnCounter(), 11);

    reg->OkBtnCash();
    EXPECT_TRUE(customer.goingOut());
    EXPECT_TRUE(reg->CharactersInRegister.empty());
    EXPECT_FLOAT_EQ(prefs.GetFloat(PrefKeys::Cash), 115.0f) << "only the amount due is credited";
    EXPECT_EQ(day->customerCount, 1);
    EXPECT_EQ(Played(soundManager->CashAdded), 1u);
    EXPECT_EQ(Played(soundManager->TapOnOk), 1u);
    EXPECT_TRUE(LogHas("design Gameplay:CashRegister_CharacterCompleted"));
    EXPECT_FALSE(Shown(reg->CashPopup));
    EXPECT_EQ(CashOnCounter(), 0);
    EXPECT_EQ(reg->Counter, 0.0f);
    // The reset writes a plain zero, unlike the "0.00$" that a refresh such as undo shows.
    EXPECT_EQ(reg->cashGiving->text, "0$");
}

TEST_F(CashRegisterTest, TooMuchIsWhiteAndRefusedAndUndoFliesTheNoteBack)
{
    // The haptic warning checked below depends on this setting being on.
    prefs.SetInt(PrefKeys::Vibration, 1);
    PayingCash(15.0f, 48.47f);
    Count({50});
    EXPECT_EQ(reg->cashGiving->text, "50.00$");
    // The colour compares the count with the change due: red below it, green when equal, white
    // above it.
    EXPECT_EQ(reg->cashGiving->color, Color::white());
    reg->OkBtnCash();
    EXPECT_EQ(Played(soundManager->wrongButtonSound), 1u);
    ASSERT_EQ(haptics.played().size(), 1u);
    EXPECT_EQ(haptics.played()[0], HapticPattern::Warning);
    EXPECT_EQ(reg->CharactersInRegister.size(), 1u) << "a wrong amount changes nothing";
    EXPECT_EQ(CashOnCounter(), 1) << "the counted note stays on the counter";

    // Kept before the undo, which takes the note off the list although the object lives on until
    // it has flown back.
    GameObject* note = reg->cashObjectList.back();
    reg->CashButton(CashRegisterHandler::kUndoButton);
    EXPECT_EQ(reg->cashGiving->text, "0.00$");
    // Red and not the neutral white of a fresh payment: after an undo, zero is compared with the
    // 48.47 due like any other count.
    EXPECT_EQ(reg->cashGiving->color, Color::red());
    EXPECT_EQ(CashOnCounter(), 0);
    EXPECT_FALSE(note->isDestroyed()) << "it flies back first";
    Run(0.3);
    // Looks the note up by name among the scene's objects, because the pointer kept above must not
    // be followed once the object is gone.
    EXPECT_EQ(std::count_if(scene().objects().begin(), scene().objects().end(),
                            [](const auto& object) { return object->name() == "Cash0"; }),
              0)
        << "and is gone once back";

    // Drops the sounds of the earlier presses, so silence here means the undo itself played
    // nothing.
    sounds.clear();
    reg->CashButton(CashRegisterHandler::kUndoButton);
    EXPECT_EQ(sounds.records().size(), 0u) << "undo with nothing counted only refreshes the text";
    EXPECT_EQ(reg->cashGiving->text, "0.00$");
}

// A note's height follows from its place in the list of counted objects, one centimetre for each
// note below it. Undo and clear shorten that list, and so set where the next note lands.
TEST_F(CashRegisterTest, NotesStackByACentimetreAndUndoOrClearSetTheNextPlace)
{
    PayingCash(10.0f, 90.0f);
    const float base = reg->cashMovementPoint->position().y;
    // Waits for the flight to finish before reading the height, and measures it from the movement
    // point and not from the floor.
    auto landed = [&](std::size_t index) {
        Run(0.3);
        return reg->cashObjectList[index]->transform().position().y - base;
    };
    Count({50, 20});
    EXPECT_NEAR(landed(0), 0.0f, 1e-5f);
    EXPECT_NEAR(landed(1), 0.01f, 1e-5f);
    EXPECT_EQ(reg->cashObjectList[1]->name(), "Cash1") << "the 20 note's model";
    // Undo removes the 20 and leaves one note, so the 10 becomes index 1 and lands at 0.01 again.
    reg->CashButton(CashRegisterHandler::kUndoButton);
    Count({10});
    EXPECT_NEAR(landed(1), 0.01f, 1e-5f) << "after undo the next note takes the removed one's place";
    reg->CashButton(CashRegisterHandler::kClearButton);
    EXPECT_EQ(reg->payment.counted, 0);
    Count({5});
    EXPECT_NEAR(landed(0), 0.0f, 1e-5f) << "after clear the next note lands at the base";
    // No note or coin is worth 0.30, so the count goes from 500 to 530 cents while the number of
    // objects stays at one.
    Count({0.3f});
    EXPECT_EQ(CashOnCounter(), 1) << "an amount off the table counts but flies nothing";
    EXPECT_EQ(reg->cashGiving->text, "5.30$");
}

TEST_F(CashRegisterTest, NoChangeDueIsPaidWithNothingCounted)
{
    PayingCash(20.0f, 0.0f);
    // Clear refreshes the colour even with nothing counted. Zero counted equals zero due, so it
    // turns green, and OK needs no money on the counter.
    reg->CashButton(CashRegisterHandler::kClearButton);
    EXPECT_EQ(reg->cashGiving->color, Color::green());
    reg->OkBtnCash();
    EXPECT_TRUE(reg->CharactersInRegister.empty());
}

// The typed text is compared by its value in cents and not as a string, so all four forms come to
// 2500.
TEST_F(CashRegisterTest, TheCardTakesTheAmountInEveryFormTheTerminalSuggests)
{
    for (const char* typed : {"25", "25.", "25.0", "25.00"}) {
        AICharacterControl& customer = Queue(25.0f, true);
        // One customer at a time: the player steps out and in again to call the next.
        reg->exitCashRegister();
        EnterRegister();
        TapPayment();
        Type(typed);
        EXPECT_EQ(reg->cardText->color, Color::green()) << typed;
        EXPECT_EQ(reg->cardText->text, std::string(typed) + " $");
        reg->OkBtnCard();
        EXPECT_TRUE(customer.goingOut()) << typed << " is 25.00";
        EXPECT_EQ(reg->cardText->text, "");
    }
    // These are 2501 and 250 cents against 2500. A wrong amount on the terminal is white whether
    // it is too high or too low, unlike the red of short change.
    for (const char* typed : {"25.01", "2.5"}) {
        AICharacterControl& customer = Queue(25.0f, true);
        reg->exitCashRegister();
        EnterRegister();
        TapPayment();
        Type(typed);
        EXPECT_EQ(reg->cardText->color, Color::white()) << typed;
        reg->OkBtnCard();
        EXPECT_FALSE(customer.goingOut()) << typed << " is not 25.00";
        // A refused amount stays on the terminal, so it has to be cleared before the right one is
        // typed.
        reg->CardButton("c");
        Type("25");
        reg->OkBtnCard();
        EXPECT_TRUE(customer.goingOut()) << "corrected after " << typed;
    }
}

// The point counts as one of the five keys: "1.234" is full, and so is "12345", which then has no
// room for a point.
TEST_F(CashRegisterTest, TheKeypadTakesFiveKeysAndOneDecimalPoint)
{
    Queue(25.0f, true);
    EnterRegister();
    TapPayment();
    Type("..");
    EXPECT_EQ(reg->payment.typed(), ".");
    reg->CardButton("b");
    EXPECT_EQ(reg->payment.typed(), "");
    Type(".");
    EXPECT_EQ(reg->payment.typed(), ".") << "the point taken back may be typed again";
    reg->CardButton("b");
    reg->CardButton("b");
    EXPECT_EQ(reg->cardText->text, " $") << "backspace on nothing still shows the empty amount";
    Type("1.2.3");
    EXPECT_EQ(reg->payment.typed(), "1.23") << "a second point is ignored";
    // "1.23" has room for one more key, so the 4 is taken and the 5 dropped.
    Type("45");
    EXPECT_EQ(reg->payment.typed(), "1.234");
    Type("6");
    EXPECT_EQ(reg->payment.typed(), "1.234") << "a sixth key is ignored";
    reg->CardButton("b");
    reg->CardButton("b");
    reg->CardButton("b");
    Type(".");
    EXPECT_EQ(reg->payment.typed(), "1.") << "backspace over the point allows a new one";
    reg->CardButton("c");
    Type("12345.");
    EXPECT_EQ(reg->payment.typed(), "12345") << "no point as a sixth key";
}

// After a payment the next customer is already called, but the stage is not yet Counting. Until
// the tap, keypad, notes, clear and OK must all be ignored, or input meant for the previous
// customer would carry over to the next.
TEST_F(CashRegisterTest, PressesBetweenAPaymentAndTheNextTapDoNothing)
{
    Queue(25.0f, true);
    AICharacterControl& next = Queue(15.0f, false);
    EnterRegister();
    TapPayment();
    Type("25");
    reg->OkBtnCard();
    ASSERT_EQ(reg->payment.stage(), PaymentStage::Called) << "the next customer holds out their cash";
    // Everything pressed from here to the check must stay silent, and the card payment just made
    // has left sounds behind.
    sounds.clear();
    Count({20});
    Type("15");
    reg->CashButton(CashRegisterHandler::kClearButton);
    EXPECT_EQ(sounds.records().size(), 0u);
    EXPECT_EQ(reg->payment.typed(), "");
    EXPECT_EQ(reg->payment.counted, 0);
    EXPECT_EQ(CashOnCounter(), 0);
    reg->OkBtnCash();
    EXPECT_FALSE(next.goingOut()) << "no payment before the customer's cash is taken";
    TapPayment();
    EXPECT_EQ(reg->payment.stage(), PaymentStage::Counting);
    Count({1});
    EXPECT_EQ(reg->payment.counted, 100);
}

TEST_F(CashRegisterTest, TheLastPaymentOfTheDayEndsItBeforeTheNextCustomerIsCalled)
{
    // One short of the quota, so the single payment below is the one that ends the day.
    day->customerCount = day->customerToServe - 1;
    Queue(10.0f, true);
    AICharacterControl& extra = Queue(10.0f, true);
    EnterRegister();
    TapPayment();
    Type("10");
    reg->OkBtnCard();
    EXPECT_TRUE(day->dayEnded());
    EXPECT_TRUE(Shown(day->DayEndPopup));
    // The order in the log shows which came first. A missing completion entry fails as well, since
    // the end of the log lies after the day's entry.
    const auto& log = analytics.log();
    const auto completed = std::find(log.begin(), log.end(), "design Gameplay:CashRegister_CharacterCompleted");
    const auto dayOver = std::find(log.begin(), log.end(), "progression Complete GamePlay Day_3");
    ASSERT_NE(dayOver, log.end());
    EXPECT_LT(completed, dayOver);
    EXPECT_TRUE(Shown(extra.CardObject)) << "the queue still calls the next one behind the day's end";
}

} // namespace
} // namespace bd::test
