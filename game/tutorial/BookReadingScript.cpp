#include "game/tutorial/BookReadingScript.h"

#include <array>

#include "base/PrefKeys.h"
#include "game/day/GameplayController.h"
#include "game/tutorial/TutorialController.h"
#include "game/grooming/WorkingAreaController.h"
#include "platform/engine/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "services/SoundManager.h"

namespace bd {

const BookReadingScript::Closing* BookReadingScript::ClosingAt(int index)
{
    // The tutorial day's pauses: after lines 1, 3, 4 and 8 the player walks on; after 6
    // the reference is studied; after 7 the grooming starts; after 9 the payment is tapped
    // at the marker; after 10 it is completed; after 11 the day is over.
    static constexpr std::array<Closing, 9> kClosings{{
        {2, OnClose::GiveJoystick},
        {4, OnClose::GiveJoystick},
        {5, OnClose::GiveJoystick},
        {7, OnClose::ShowReferenceClose},
        {8, OnClose::GiveGroomingControls},
        {9, OnClose::GiveJoystick},
        {10, OnClose::ShowCounterMarker},
        {11, OnClose::JustClose},
        {12, OnClose::EndDay},
    }};
    for (const Closing& closing : kClosings) {
        if (closing.index == index) {
            return &closing;
        }
    }
    return nullptr;
}

CanvasGroup* BookReadingScript::groomingControls() const
{
    if (WorkingController != nullptr) {
        return WorkingController;
    }
    const WorkingAreaController* area = WorkingAreaController::instance;
    return area != nullptr ? area->SeatCanvasItems : nullptr;
}

void BookReadingScript::Awake()
{
    if (instance == nullptr) {
        RegisterInstance(instance);
    }
}

void BookReadingScript::Start()
{
    if (nextButton != nullptr) {
        nextButton->onClick.AddListener([this] { btnBook(); });
    }
    if (SkipButton != nullptr) {
        SkipButton->onClick.AddListener([this] { onSkippClicked(); });
    }
    if (PlayerPrefs::GetInt(PrefKeys::Tutorial) == PrefKeys::kFlagOn) {
        SetAlpha(JoyStickController, 1.0f);
        gameObject().SetActive(false);
        return;
    }
    StartTyping();
    SetActive(dailogueHolder, true);
    isActive = true;
    SetAlpha(JoyStickController, 0.0f);
}

void BookReadingScript::StepTaken()
{
    if (isActive) {
        CatchUp();
    }
    SetNext();
}

void BookReadingScript::SetNext()
{
    SetAlpha(JoyStickController, 0.0f);
    SetActive(dailogueHolder, true);
    isActive = true;
    StartTyping();
}

void BookReadingScript::btnBook()
{
    if (SoundManager* sound = SoundManager::instance) {
        sound->PlayEffect(sound->buttonClick);
    }
    ++textIndex;
    if (Task != nullptr) {
        Task->text.clear();
    }
    const Closing* closing = ClosingAt(textIndex);
    if (closing == nullptr) {
        StartTyping();
        return;
    }
    Close(closing->action);
}

// The player did what a later line asks before reading on (paid beside the panel): the
// lines up to the next pause count as read and that pause hands over what it gives, so
// the line the step opens is its own and the dialogue never falls behind the player.
void BookReadingScript::CatchUp()
{
    const int lines = static_cast<int>(story.size());
    while (textIndex < lines && ClosingAt(textIndex + 1) == nullptr) {
        ++textIndex;
    }
    ++textIndex;
    if (const Closing* closing = ClosingAt(textIndex); closing != nullptr && closing->action != OnClose::EndDay) {
        Close(closing->action);
    }
}

void BookReadingScript::Close(OnClose action)
{
    switch (action) {
    case OnClose::GiveJoystick:
        ClosePanel();
        SetAlpha(JoyStickController, 1.0f);
        break;
    case OnClose::ShowReferenceClose:
        ClosePanel();
        if (WorkingAreaController* area = WorkingAreaController::instance) {
            SetActive(area->ReferenceCloseBtn, true);
        }
        break;
    case OnClose::GiveGroomingControls:
        ClosePanel();
        SetAlpha(groomingControls(), 1.0f);
        break;
    case OnClose::ShowCounterMarker:
        if (TutorialController* tutorial = TutorialController::instance) {
            SetActive(tutorial->arrowPointing, true);
        }
        ClosePanel();
        break;
    case OnClose::JustClose:
        ClosePanel();
        break;
    case OnClose::EndDay:
        ClosePanel();
        if (GameplayController* day = GameplayController::instance) {
            day->SetEndDay();
        }
        break;
    }
}

// Wherever it happens, a skip hands back all the tutorial hid or faded, and the rest of
// the day plays as a regular day.
void BookReadingScript::onSkippClicked()
{
    PlayerPrefs::SetInt(PrefKeys::Tutorial, PrefKeys::kFlagOn);
    isActive = false;
    gameObject().SetActive(false);
    SetAlpha(JoyStickController, 1.0f);
    if (WorkingAreaController* area = WorkingAreaController::instance) {
        area->HandBackTheControls();
    }
    if (GameplayController* day = GameplayController::instance) {
        day->GoOnAsARegularDay();
    }
}

void BookReadingScript::ClosePanel()
{
    StopAllCoroutines();
    SetActive(dailogueHolder, false);
    isActive = false;
}

void BookReadingScript::StartTyping()
{
    // One typist at a time: a line opened while another is still typing replaces it.
    StopAllCoroutines();
    StartCoroutine(TypeLine());
}

Routine BookReadingScript::TypeLine()
{
    lineComplete_ = false;
    SetActive(nextButton != nullptr ? &nextButton->gameObject() : nullptr, false);
    co_await WaitForSeconds{waitTime1};
    if (Task != nullptr) {
        Task->text.clear();
    }
    // Copied: the scene may change the lines while this one is typed.
    const std::string line =
        textIndex >= 0 && textIndex < static_cast<int>(story.size()) ? story[static_cast<std::size_t>(textIndex)] : "";
    for (const char letter : line) {
        if (Task != nullptr) {
            Task->text += letter;
        }
        co_await WaitForSeconds{waitTime2};
    }
    lineComplete_ = true;
    SetActive(nextButton != nullptr ? &nextButton->gameObject() : nullptr, true);
}

} // namespace bd
