/*
 * Turns the day's events into tutorial steps: Awake subscribes a handler per event, and a step
 * that passes its guard switches its markers and then moves the dialogue on through OpenNextLine.
 * The guards read the saved tutorial flag anew at each event, so a skip in mid-day silences the
 * steps still to come. Steps guarded by TakeOnce also ignore repeats, while the others run again
 * with each event as long as the tutorial is pending.
 */
#include "game/tutorial/TutorialController.h"

#include "base/PrefKeys.h"
#include "game/tutorial/BookReadingScript.h"
#include "platform/engine/GameObject.h"
#include "platform/input/VirtualInput.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/CanvasGroup.h"

namespace bd {
namespace {

bool TutorialOver() { return PlayerPrefs::GetInt(PrefKeys::Tutorial) == PrefKeys::kFlagOn; }

void OpenNextLine()
{
    if (BookReadingScript* dialogue = BookReadingScript::instance) {
        dialogue->StepTaken();
    }
}

// A once-a-day step runs only while the tutorial is pending and its flag is still clear.
bool TakeOnce(bool& flag)
{
    if (TutorialOver() || flag) {
        return false;
    }
    flag = true;
    return true;
}

} // namespace

void TutorialController::Awake()
{
    RegisterInstance(instance);
    DayEvents& day = DayEvents::Get();
    // The handlers capture this, so none may be called once this object is gone; the subscriptions
    // are kept in a member for that reason.
    listening_.push_back(day.doorReached.Listen([this] { CharacterOnDoor(); }));
    listening_.push_back(day.customerTargeted.Listen([this](bool looked) { setInteractableButton(looked); }));
    listening_.push_back(day.customerSelected.Listen([this] { AfterSelectingCharacter(); }));
    listening_.push_back(day.workStarted.Listen([this](const Style*) { AfterSettingSeat(); }));
    listening_.push_back(day.referenceClosed.Listen([this] { AfterReference(); }));
    listening_.push_back(day.workDone.Listen([this](bool, const Style*) { AfterCharacterDone(); }));
    listening_.push_back(day.registerEntered.Listen([this] { EnteredCashRegister(); }));
    listening_.push_back(day.paymentTapped.Listen([this] { afterCashTapped(); }));
    listening_.push_back(day.customerPaid.Listen([this] { CharacterDoneCashRegister(); }));
}

void TutorialController::Start()
{
    if (TutorialOver()) {
        SetActive(joyStickHand, false);
        SetActive(interactableHand, false);
        SetActive(startToDoor, false);
    } else {
        SetActive(InteractableButton, false);
        SetActive(interactableHand, true);
    }
}

void TutorialController::Update()
{
    // Only a push right or forward counts as having found the stick.
    if (VirtualInput::GetAxis("Horizontal") > kStickHintThreshold ||
        VirtualInput::GetAxis("Vertical") > kStickHintThreshold) {
        // The comparison is strict: an axis at exactly 0.1 leaves the hand showing, 0.2 hides it.
        SetActive(joyStickHand, false);
    }
}

void TutorialController::setInteractableButton(bool state)
{
    // A button under an inactive parent counts as hidden here, so a request to hide it returns
    // early and leaves the hand as it is.
    if (InteractableButton == nullptr || state == InteractableButton->activeInHierarchy()) {
        return;
    }
    InteractableButton->SetActive(state);
    if (!TutorialOver()) {
        SetActive(interactableHand, state);
    }
}

void TutorialController::CharacterOnDoor()
{
    if (!TakeOnce(hasEnteredShop)) {
        return;
    }
    SetActive(startToDoor, false);
    SetActive(doorToSofa, true);
    OpenNextLine();
}

void TutorialController::AfterSelectingCharacter()
{
    if (TutorialOver()) {
        return;
    }
    SetActive(doorToSofa, false);
    SetActive(sofaToChair, true);
    OpenNextLine();
}

void TutorialController::AfterSettingSeat()
{
    if (TutorialOver()) {
        return;
    }
    SetActive(sofaToChair, false);
    OpenNextLine();
}

void TutorialController::AfterReference()
{
    if (!TakeOnce(referenceChecked)) {
        return;
    }
    // Faded before the line opens; the dialogue sets the alpha back to 1 when its counter reaches
    // 8.
    if (BookReadingScript* dialogue = BookReadingScript::instance) {
        if (CanvasGroup* controls = dialogue->groomingControls()) {
            controls->alpha = 0.0f;
        }
    }
    OpenNextLine();
}

void TutorialController::AfterCharacterDone()
{
    if (TutorialOver()) {
        return;
    }
    SetActive(ChairToCashRegister, true);
    OpenNextLine();
}

void TutorialController::EnteredCashRegister()
{
    if (!TakeOnce(enteredCashRegister)) {
        return;
    }
    SetActive(ChairToCashRegister, false);
    OpenNextLine();
}

void TutorialController::afterCashTapped()
{
    if (TutorialOver()) {
        return;
    }
    SetActive(arrowPointing, false);
    OpenNextLine();
}

void TutorialController::CharacterDoneCashRegister()
{
    if (TutorialOver()) {
        return;
    }
    // In the regular course the counter stands at 11 here, so this opens the last line, and
    // pressing next brings it to 12, which ends the day.
    OpenNextLine();
}

} // namespace bd
