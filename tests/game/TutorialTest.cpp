/*
 * Plays the tutorial day with its register, tutorial and dialogue, and checks what is visible
 * after each move. A day event or a direct call on the tutorial swaps markers and opens the
 * dialogue at line textIndex. btnBook() then moves to the next index and, depending on that index,
 * types on, closes the panel or ends the day. Tests that jump into the middle therefore set
 * textIndex to the line the day would have reached.
 */
#include <gtest/gtest.h>

#include <functional>

#include "base/PrefKeys.h"
#include "base/UiNames.h"
#include "game/day/DayEvents.h"
#include "tests/support/CheckoutTestSupport.h"

namespace bd::test {
namespace {

class TutorialTest : public CheckoutTest {
protected:
    // The day comes first, then the register and the tutorial that work in it; one step lets them
    // run before a test looks.
    void OpenTutorial()
    {
        OpenTutorialDay();
        AddRegister();
        AddTutorial();
        Step();
    }
    // Flag and holder must both say open, so a false result means that at least one of them is
    // off.
    bool Open() const { return dialogue->isActive && Shown(dialogue->dailogueHolder); }
    float JoystickAlpha() const { return dialogue->JoyStickController->alpha; }
};

// One tutorial step: the day's event the game raises, the markers it leaves, and the
// lines it opens.
struct StepCase {
    const char* name;
    std::function<void(TutorialController&)> call;
    // Object names, looked up after the lines are read, since some markers appear only when the
    // panel closes.
    std::vector<const char*> shown;
    std::vector<const char*> hidden;
    int lines; // read before the panel closes again
};

TEST_F(TutorialTest, EachStepSwapsItsMarkersAndOpensItsLines)
{
    OpenTutorial();
    EXPECT_FALSE(Shown(tutorial->InteractableButton)) << "shown only while a customer is looked at";
    EXPECT_TRUE(Shown(tutorial->interactableHand));
    EXPECT_TRUE(Open()) << "the dialogue opens by itself";
    EXPECT_EQ(JoystickAlpha(), 0.0f);
    ReadOn();
    EXPECT_TRUE(Open()) << "line 1 follows in the open panel";
    EXPECT_EQ(dialogue->Task->text, "");
    ReadOn();
    EXPECT_FALSE(Open());
    EXPECT_EQ(JoystickAlpha(), 1.0f);

    // The events are raised instead of calling the tutorial's methods, which also proves that the
    // tutorial listens to them.
    const std::vector<StepCase> steps = {
        {"door", [](TutorialController&) { DayEvents::Get().doorReached.Raise(); }, {"doorToSofa"}, {"startToDoor"}, 2},
        {"picked", [](TutorialController&) { DayEvents::Get().customerSelected.Raise(); }, {"sofaToChair"}, {"doorToSofa"}, 1},
        {"seated", [](TutorialController&) { DayEvents::Get().workStarted.Raise(nullptr); }, {UiNames::ReferenceCloseBtn}, {"sofaToChair"}, 2},
        {"reference", [](TutorialController&) { DayEvents::Get().referenceClosed.Raise(); }, {}, {}, 1},
        {"groomed", [](TutorialController&) { DayEvents::Get().workDone.Raise(true, nullptr); }, {"ChairToCashRegister"}, {}, 1},
        {"register", [](TutorialController&) { DayEvents::Get().registerEntered.Raise(); }, {"arrowPointing"}, {"ChairToCashRegister"}, 1},
        {"tapped", [](TutorialController&) { DayEvents::Get().paymentTapped.Raise(); }, {}, {"arrowPointing"}, 1},
    };
    // The steps read 2 + 1 + 2 + 1 + 1 + 1 + 1 = 9 lines, so this runs from 2 to 11, the line that
    // customerPaid opens.
    int line = 2;
    for (const StepCase& step : steps) {
        step.call(*tutorial);
        EXPECT_TRUE(Open()) << step.name;
        EXPECT_EQ(dialogue->textIndex, line) << step.name;
        for (int i = 0; i < step.lines; ++i) {
            // The wait is for the text check below; btnBook() also moves on from a line that is
            // still being typed.
            RunUntil([this] { return dialogue->lineComplete(); }, 10.0);
            EXPECT_EQ(dialogue->Task->text, "Line " + std::to_string(line)) << step.name;
            dialogue->btnBook();
            ++line;
        }
        EXPECT_FALSE(Open()) << step.name << " closes after its lines";
        for (const char* name : step.shown) {
            EXPECT_TRUE(Shown(scene().Find(name))) << step.name << ": " << name;
        }
        for (const char* name : step.hidden) {
            EXPECT_FALSE(Shown(scene().Find(name))) << step.name << ": " << name;
        }
        if (std::string(step.name) == "reference") {
            EXPECT_EQ(dialogue->WorkingController->alpha, 1.0f) << "grooming controls back after reading";
        }
    }
    EXPECT_EQ(JoystickAlpha(), 0.0f) << "the counter's closings leave the joystick hidden";
    DayEvents::Get().customerPaid.Raise();
    ReadOn();
    EXPECT_TRUE(day->dayEnded()) << "the last line ends the tutorial day";
    EXPECT_EQ(prefs.GetInt(PrefKeys::Tutorial), 1);
    EXPECT_EQ(prefs.GetInt(PrefKeys::Day), 1) << "the tutorial day does not advance the day";
}

TEST_F(TutorialTest, TheReferenceStepFadesTheGroomingControlsWhileItsLineIsRead)
{
    OpenTutorial();
    // The line is left unread on purpose, as reading it would bring the controls back.
    tutorial->AfterReference();
    EXPECT_EQ(dialogue->WorkingController->alpha, 0.0f);
}

TEST_F(TutorialTest, WithoutItsOwnGroupTheDialogueFadesTheWorkingAreasControls)
{
    OpenTutorial();
    dialogue->WorkingController = nullptr;
    working->SeatCanvasItems = Make("ChairControls").AddComponent<CanvasGroup>();
    dialogue->textIndex = 6;
    dialogue->btnBook(); // line 6 read: the panel closes for the reference, as on the tutorial day
    tutorial->AfterReference();
    EXPECT_EQ(working->SeatCanvasItems->alpha, 0.0f);
    ReadOn();
    EXPECT_EQ(working->SeatCanvasItems->alpha, 1.0f);
}

TEST_F(TutorialTest, OnceStepsOpenOneLineADay)
{
    // Called directly and without the steps between them, as each one is held back by its own flag
    // and not by the day's progress.
    const std::vector<std::pair<const char*, std::function<void(TutorialController&)>>> once = {
        {"door", [](TutorialController& t) { t.CharacterOnDoor(); }},
        {"reference", [](TutorialController& t) { t.AfterReference(); }},
        {"register", [](TutorialController& t) { t.EnteredCashRegister(); }},
    };
    OpenTutorial();
    // The two opening lines are read first, so that the panel is closed and the first step has to
    // open it.
    ReadOn();
    ReadOn();
    for (const auto& [name, call] : once) {
        call(*tutorial);
        const int index = dialogue->textIndex;
        dialogue->btnBook(); // whatever follows
        // Reads on to a closing index: the door opens at 2, passes 3 and closes at 4.
        while (dialogue->isActive) {
            dialogue->btnBook();
        }
        const int after = dialogue->textIndex;
        call(*tutorial);
        EXPECT_FALSE(dialogue->isActive) << name << " a second time";
        EXPECT_EQ(dialogue->textIndex, after) << name << " opened at " << index;
    }
    EXPECT_TRUE(tutorial->hasEnteredShop && tutorial->referenceChecked && tutorial->enteredCashRegister);
}

TEST_F(TutorialTest, AfterTheTutorialNoStepReactsAndTheInteractButtonStillFollowsTheView)
{
    // 1 marks the tutorial as done, and has to be saved before the day and the tutorial are set
    // up.
    prefs.SetInt(PrefKeys::Tutorial, 1);
    OpenRegularDay(2);
    AddRegister();
    AddTutorial();
    Step();
    EXPECT_FALSE(Shown(tutorial->joyStickHand));
    EXPECT_FALSE(Shown(tutorial->interactableHand));
    EXPECT_FALSE(Shown(tutorial->startToDoor));
    EXPECT_FALSE(dialogue->gameObject().activeSelf()) << "no dialogue on a regular day";
    EXPECT_FALSE(dialogue->isActive);
    EXPECT_EQ(JoystickAlpha(), 1.0f);

    tutorial->CharacterOnDoor();
    tutorial->AfterSelectingCharacter();
    tutorial->AfterCharacterDone();
    EXPECT_FALSE(Shown(tutorial->doorToSofa));
    EXPECT_FALSE(Shown(tutorial->ChairToCashRegister));
    EXPECT_EQ(dialogue->textIndex, 0);

    tutorial->setInteractableButton(false);
    EXPECT_FALSE(Shown(tutorial->InteractableButton));
    tutorial->setInteractableButton(true);
    // A repeated true must not switch the button off again.
    tutorial->setInteractableButton(true);
    EXPECT_TRUE(Shown(tutorial->InteractableButton));
    EXPECT_FALSE(Shown(tutorial->interactableHand)) << "no hand pointer after the tutorial";
}

TEST_F(TutorialTest, TheInteractButtonAndItsHandChangeOnlyWithTheView)
{
    OpenTutorial();
    // Hidden by the test as a probe: a call that did its work without a change of view would show
    // the hand again.
    tutorial->interactableHand->SetActive(false);
    tutorial->setInteractableButton(false);
    EXPECT_FALSE(Shown(tutorial->interactableHand)) << "already hidden: nothing changes, not even the hand";
    tutorial->setInteractableButton(true);
    EXPECT_TRUE(Shown(tutorial->InteractableButton));
    EXPECT_TRUE(Shown(tutorial->interactableHand));
    tutorial->interactableHand->SetActive(false);
    tutorial->setInteractableButton(true);
    EXPECT_FALSE(Shown(tutorial->interactableHand)) << "true twice shows the button once";
}

TEST_F(TutorialTest, OnlyAPushRightOrForwardHidesTheJoystickHand)
{
    OpenTutorial();
    for (const char* axis : {"Horizontal", "Vertical"}) {
        // Each value is held for two steps so that the tutorial gets to read it, then put back to
        // 0, because the axis is static state that would carry over.
        VirtualInput::SetAxis(axis, -0.8f);
        Step(2);
        VirtualInput::SetAxis(axis, 0.1f);
        Step(2);
        VirtualInput::SetAxis(axis, 0.0f);
        EXPECT_TRUE(Shown(tutorial->joyStickHand)) << axis << " left, back or barely";
    }
    // 0.1 is too weak and 0.5 is enough, so the limit lies between them.
    VirtualInput::SetAxis("Vertical", 0.5f);
    Step(2);
    VirtualInput::SetAxis("Vertical", 0.0f);
    EXPECT_FALSE(Shown(tutorial->joyStickHand));
}

TEST_F(TutorialTest, ALineWaitsATenthOfASecondThenTypesACharacterEveryTwentieth)
{
    OpenTutorial();
    // Replaced before SetNext(), which starts the line at textIndex, here 0, from its beginning.
    dialogue->story[0] = std::string(20, 'a'); // 0.1 + 20 x 0.05 = 1.1 s
    dialogue->SetNext();
    EXPECT_FALSE(Shown(&dialogue->nextButton->gameObject())) << "no next while typing";
    Run(0.08);
    EXPECT_EQ(dialogue->Task->text, "") << "typing starts after 0.1 s";
    Run(0.07);
    EXPECT_FALSE(dialogue->Task->text.empty());
    // 0.08 + 0.07 = 0.15 s have already run and are added to the wait. The tolerance of 0.04 s
    // leaves room for whole frames.
    const double took = RunUntil([this] { return Shown(&dialogue->nextButton->gameObject()); }, 3.0) + 0.15;
    EXPECT_NEAR(took, 1.1, 0.04);
    EXPECT_EQ(dialogue->Task->text, std::string(20, 'a'));
}

TEST_F(TutorialTest, TheNextButtonClosesThePanelAtItsTableIndicesAndTypesOnOtherwise)
{
    OpenTutorial();
    // New index after next: does the panel close, and does the joystick come back?
    const struct {
        // 12 is left out of the rows because it ends the day; it is tried last.
        int index;
        bool closes;
        bool joystick;
    } table[] = {{1, false, false}, {2, true, true},   {3, false, false}, {4, true, true},  {5, true, true},
                 {6, false, false}, {7, true, false},  {8, true, false},  {9, true, true},  {10, true, false},
                 {11, true, false}, {13, false, false}, {14, false, false}};
    for (const auto& row : table) {
        // One less than the wanted index, as btnBook() adds 1. SetNext() then opens the panel
        // again: row 3 expects it open although row 2 closed it.
        dialogue->textIndex = row.index - 1;
        dialogue->SetNext();
        dialogue->btnBook();
        EXPECT_EQ(dialogue->textIndex, row.index);
        EXPECT_EQ(!Open(), row.closes) << "index " << row.index;
        EXPECT_EQ(JoystickAlpha(), row.joystick ? 1.0f : 0.0f) << "index " << row.index;
    }
    EXPECT_TRUE(Shown(working->ReferenceCloseBtn)) << "index 7 shows the reference view's close button";
    EXPECT_TRUE(Shown(tutorial->arrowPointing)) << "index 10 shows the counter marker";
    EXPECT_FALSE(day->dayEnded());
    dialogue->textIndex = 11;
    dialogue->btnBook();
    EXPECT_TRUE(day->dayEnded()) << "index 12 ends the day";
}

TEST_F(TutorialTest, SkipAtAnyLineHandsTheDayBack)
{
    for (int line : {0, 1, 3, 7, 11}) {
        SCOPED_TRACE(line);
        // The pass before left this at 1, with which the tutorial would not open.
        prefs.SetInt(PrefKeys::Tutorial, 0);
        OpenTutorial();
        dialogue->textIndex = line;
        dialogue->SetNext();
        Run(0.3);
        dialogue->onSkippClicked();
        EXPECT_EQ(prefs.GetInt(PrefKeys::Tutorial), 1);
        EXPECT_FALSE(dialogue->isActive);
        EXPECT_FALSE(dialogue->gameObject().activeSelf());
        EXPECT_EQ(JoystickAlpha(), 1.0f);
        tutorial->AfterCharacterDone();
        EXPECT_FALSE(dialogue->isActive) << "no step reacts after skip";
    }
}

TEST_F(TutorialTest, SkippingAfterTheDoorLeavesTheSofaMarkerForTheDay)
{
    OpenTutorial();
    tutorial->CharacterOnDoor();
    dialogue->onSkippClicked();
    // Without the skip this would hide doorToSofa, shown by the door step, and show sofaToChair.
    tutorial->AfterSelectingCharacter();
    EXPECT_TRUE(Shown(tutorial->doorToSofa));
    EXPECT_FALSE(Shown(tutorial->sofaToChair));
}

TEST_F(TutorialTest, ThePaymentTapWaitsWhileTheDialogueIsOpen)
{
    OpenTutorial();
    ReadOn();
    ReadOn();
    Queue(25.0f, true);
    // After the opening the index is 2. A line read there would lead to 3, which keeps the panel
    // open, and the second tap would be ignored too; from 9 it leads to 10, which closes the
    // panel.
    dialogue->textIndex = 9; // the register's line, as on the tutorial day
    EnterRegister();
    // Has to hold, or the ignored tap below would prove nothing.
    ASSERT_TRUE(dialogue->isActive) << "entering the register opens its line";
    TapPayment();
    EXPECT_TRUE(reg->payment.awaitingTap()) << "tap ignored while the panel is open";
    EXPECT_FALSE(Shown(reg->CardPopup));
    ReadOn();
    TapPayment();
    EXPECT_FALSE(reg->payment.awaitingTap());
    EXPECT_TRUE(Shown(reg->CardPopup));
}

} // namespace
} // namespace bd::test
