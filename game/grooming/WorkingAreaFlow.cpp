// The working view's flow: starting the work at a taken seat, the reference view, the
// percentage, finishing or skipping the customer, the hair particles and the unlock
// popups. The seat table lives in WorkingAreaController.cpp, the tools in WorkingAreaTools.cpp.
#include <charconv>

#include "base/PrefKeys.h"
#include "game/customers/AICharacterControl.h"
#include "game/grooming/CameraFollow.h"
#include "game/day/DayEvents.h"
#include "game/day/DayReports.h"
#include "game/grooming/DragObjectWithMouse.h"
#include "game/day/GameplayController.h"
#include "game/grooming/RemoveBeard.h"
#include "game/grooming/SeatHandling.h"
#include "game/customers/SeatPlaceHandler.h"
#include "game/customers/StyleHandler.h"
#include "game/grooming/WorkingAreaController.h"
#include "game/customers/AICharacterControl.h"
#include "game/customers/SeatPlaceHandler.h"
#include "game/customers/StyleHandler.h"
#include "game/day/DayEvents.h"
#include "game/day/GameplayController.h"
#include "game/grooming/CameraFollow.h"
#include "game/grooming/DragObjectWithMouse.h"
#include "game/grooming/RemoveBeard.h"
#include "game/grooming/SeatHandling.h"
#include "game/grooming/WorkingAreaController.h"
#include "platform/device/Device.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/kits/Haptics.h"
#include "platform/kits/paint/CoverageFillDriver.h"
#include "platform/kits/paint/PaintableSurface.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AdsManager.h"
#include "services/G_Analytics.h"
#include "services/SoundManager.h"

namespace bd {
namespace {

// The show event and both failure events carry this same pair, so they are reported under one
// scene and placement.
constexpr const char* kSkipScene = SkipAdReport::scene;
constexpr const char* kSkipAd = SkipAdReport::placement;

bool FlagOn(std::string_view key) { return PlayerPrefs::GetInt(key) == PrefKeys::kFlagOn; }

void Click()
{
    if (SoundManager::instance != nullptr) {
        SoundManager::instance->ButtonSound();
    }
}

// Hides the button as well as disabling it, so a button that is not offered leaves no greyed shape
// on the screen.
void Offer(Button* button, bool offered)
{
    if (button != nullptr) {
        button->interactable = offered;
        button->gameObject().SetActive(offered);
    }
}

CameraFollow* FollowOn(GameObject* camera) { return camera != nullptr ? camera->GetComponent<CameraFollow>() : nullptr; }

// The reference view's lens draws only while it is on show: under the close-up, which
// covers the whole screen, it would double the drawing of every frame at the chair.
void ShowThrough(GameObject* camera, bool shown)
{
    if (Camera* lens = camera != nullptr ? camera->GetComponent<Camera>() : nullptr) {
        lens->setEnabled(shown);
    }
}

// The drag component on a tool's first child, where the tool's moving part sits.
DragObjectWithMouse* DragOf(GameObject* tool)
{
    if (tool == nullptr || tool->transform().childCount() == 0) {
        return nullptr;
    }
    return tool->transform().GetChild(0).gameObject().GetComponent<DragObjectWithMouse>();
}

// The mask meter measures the mask of the chair being worked on.
void MeasureMaskOf(const SeatHandling* seat, Image* fill)
{
    // Without a meter, a seat or a mask the driver keeps the target it had.
    if (fill == nullptr || seat == nullptr || seat->FatFaceMask == nullptr) {
        return;
    }
    auto* driver = fill->GetComponent<CoverageFillDriver>();
    auto* surface = seat->FatFaceMask->GetComponent<PaintableSurface>();
    if (driver != nullptr && surface != nullptr) {
        driver->SetTarget(surface->sharedPaintTexture());
    }
}

} // namespace

// Base of SeatedSeat and SeatedStyle: a seat number outside the table becomes null here, and both
// pass that null on, so their callers test one pointer instead of the range.
GameObject* WorkingAreaController::SeatedModel() const
{
    if (SelectedSeat < 0 || SelectedSeat >= static_cast<int>(CharacterOnSeat.size())) {
        return nullptr;
    }
    return CharacterOnSeat[static_cast<std::size_t>(SelectedSeat)];
}

SeatHandling* WorkingAreaController::SeatedSeat() const
{
    GameObject* model = SeatedModel();
    return model != nullptr ? model->GetComponent<SeatHandling>() : nullptr;
}

StyleHandler* WorkingAreaController::SeatedStyle() const
{
    GameObject* model = SeatedModel();
    return model != nullptr ? model->GetComponent<StyleHandler>() : nullptr;
}

float WorkingAreaController::MaskCoverage() const
{
    auto* meter = faceMaskFill != nullptr ? faceMaskFill->GetComponent<CoverageFillDriver>() : nullptr;
    return meter != nullptr ? meter->MeasuredFill() : 0.0f;
}

void WorkingAreaController::Awake()
{
    RegisterInstance(instance);
    // The job never touches the view itself: it raises events, and these two turn them into the
    // label and the Complete button. The subscriptions are stored because both lambdas hold
    // `this`.
    groomingListeners.push_back(grooming.percentageChanged.Listen([this](float percentage) { ShowPercentage(percentage); }));
    groomingListeners.push_back(grooming.becameCompletable.Listen([this] { OfferComplete(); }));
}

void WorkingAreaController::Update()
{
    // Cut and painted pieces are reported one by one through CallBackForPercentage, but mask
    // coverage is a measurement, so it is read again each frame while a job runs.
    if (grooming.active()) {
        grooming.SetMask(selectedFaceMask, MaskCoverage());
    }
}

// Sets up the whole close-up for one chair: the shop view goes away, the meter, tool and camera
// turn to this seat, the reference model is dressed, the job begins and the reference view opens
// first. A bad seat number is refused before anything changes, so the player stays in the shop
// view.
void WorkingAreaController::StartingWorkingOnCharacter(int selected)
{
    if (selected < 0 || selected >= static_cast<int>(CharacterOnSeat.size())) {
        Debug::LogError("WorkingAreaController: no chair model for seat " + std::to_string(selected) +
                        "; give each seat place's SeatIndex its entry in CharacterOnSeat");
        return;
    }
    GameObject* chair = CharacterOnSeat[static_cast<std::size_t>(selected)];
    // Read straight from the chair, since SelectedSeat still names the previous one and
    // SeatedStyle would answer for that.
    const StyleHandler* onChair = chair != nullptr ? chair->GetComponent<StyleHandler>() : nullptr;
    DayEvents::Get().workStarted.Raise(onChair != nullptr ? &onChair->selected() : nullptr);
    SetActive(PlayerMain, false);
    SetAlpha(CanvasMain, 0.0f);
    // Clears what the last customer's mask left on the meter.
    if (faceMaskFill != nullptr) {
        faceMaskFill->setFillAmount(0.0f);
    }
    // Must come before SeatedStyle, SeatedSeat and ChangeTool, as the first two find their chair
    // through this number.
    SelectedSeat = selected;
    StyleHandler* seated = SeatedStyle();
    SeatHandling* seat = SeatedSeat();
    MeasureMaskOf(seat, faceMaskFill);
    // The style names its own tool; a chair without a StyleHandler gets 0, no tool out.
    ChangeTool(seated != nullptr ? seated->returnToolValue() : 0);
    if (CameraFollow* close = FollowOn(SeatCamera);
        close != nullptr && SelectedSeat < static_cast<int>(SeatFollowPoint.size())) {
        close->SetTargetToFollow(SeatFollowPoint[static_cast<std::size_t>(SelectedSeat)]);
    }
    SetActive(SeatCanvas, true);
    SetActive(ReferenceCamera, true);

    if (ReferenceCharacterSeat != nullptr && seated != nullptr) {
        auto* referenceStyle = ReferenceCharacterSeat->GetComponent<StyleHandler>();
        auto* referenceSeat = ReferenceCharacterSeat->GetComponent<SeatHandling>();
        if (referenceStyle != nullptr && referenceSeat != nullptr) {
            // The model is restored while it still has the previous customer's style, and only
            // then takes over the new one.
            referenceStyle->resetAfterCutting();
            referenceStyle->selectedStyle = seated->selectedStyle;
            referenceSeat->DeactiveChair();
            referenceSeat->SetReferenceCharacter(seated->returnAfterPaintMaterial());
            // Has to follow SetReferenceCharacter, which puts on body 0 and legs 1; the other way
            // round the customer's own body and legs would be lost.
            if (seat != nullptr) {
                referenceSeat->WearLookOf(*seat);
            }
            referenceStyle->changeReferenceMaskColor(seated->returnMaskValue());
        }
    }

    // Every tool that touches the face glides over this customer's head, the shower too.
    MeshCollider* head = seat != nullptr ? seat->ThickCharacterHead : nullptr;
    for (GameObject* tool : {Razor, Trimmer, FaceMask, HairColor, ShowerMask}) {
        if (DragObjectWithMouse* drag = DragOf(tool)) {
            drag->faceMeshCollider = head;
        }
    }
    isWorking = true;
    // The buttons are set before the job begins, so a Complete offered by the job is not hidden
    // again by this line.
    Offer(CompleteBtn, false);
    Offer(SkipBtn, true);
    grooming.Begin(seated != nullptr ? &seated->selected() : nullptr);
    // Belongs to one customer: a video that failed for the last one must not let this one go.
    SetActive(LetGoBtn, false);
    ShowReferenceScene(false);
}

// Fades the grooming controls and swaps the close-up for the reference view.
// StartingWorkingOnCharacter calls it without the click sound.
void WorkingAreaController::ShowReferenceScene(bool playSound)
{
    if (playSound) {
        Click();
    }
    SetAlpha(SeatCanvasItems, 0.0f);
    // On the very first visit both conditions are false, so the view opens without a close button
    // until the tutorial brings it.
    if (FlagOn(PrefKeys::Tutorial) || inTutorial) {
        SetActive(ReferenceCloseBtn, true);
        SetActive(ReferenceText, true);
    }
    // More than drawing hangs on this: HandBackTheControls takes a switched-off seat camera as the
    // sign that the reference is on show.
    SetActive(SeatCamera, false);
    ShowThrough(ReferenceCamera, true);
    if (CameraFollow* reference = FollowOn(ReferenceCamera)) {
        reference->setEnabled(true);
    }
}

// Returns to the close-up. The first close before the tutorial is done leaves the controls faded
// and raises referenceClosed for the tutorial to go on from; later closes show the controls at
// once.
void WorkingAreaController::CloseReferenceScene()
{
    Click();
    if (FlagOn(PrefKeys::Tutorial) || inTutorial) {
        SetAlpha(SeatCanvasItems, 1.0f);
    } else {
        // Set before the event, so listeners already see the tutorial running, and the next close
        // takes the branch above.
        inTutorial = true;
        DayEvents::Get().referenceClosed.Raise();
    }
    SetActive(ReferenceCloseBtn, false);
    SetActive(ReferenceText, false);
    if (CameraFollow* reference = FollowOn(ReferenceCamera)) {
        reference->setEnabled(false);
    }
    ShowThrough(ReferenceCamera, false);
    SetActive(SeatCamera, true);
}

void WorkingAreaController::HandBackTheControls()
{
    if (!isWorking) {
        return;
    }
    // Exactly one of the two views is open at a chair, so this decides which controls were
    // withheld: the close button and text, or the faded tool canvas.
    const bool referenceOnShow = SeatCamera != nullptr && !SeatCamera->activeSelf();
    if (referenceOnShow) {
        SetActive(ReferenceCloseBtn, true);
        SetActive(ReferenceText, true);
    } else {
        SetAlpha(SeatCanvasItems, 1.0f);
    }
}

void WorkingAreaController::ShowPercentage(float percentage)
{
    if (PercentageText == nullptr) {
        return;
    }
    // Whole numbers only, so "0%" .. "100%"; short enough to stay in the string's own buffer.
    char shown[16];
    // The cast drops the fraction, so 89.9 shows as "89%" and never promises more than was
    // reached. One byte of the buffer is held back for the percent sign, and since to_chars writes
    // no terminator, the length comes from `end`.
    auto [end, error] = std::to_chars(shown, shown + sizeof(shown) - 1, static_cast<int>(percentage));
    *end++ = '%';
    // Leaves the label alone when the whole number is unchanged, as from 42.1 to 42.8.
    if (PercentageText->text != std::string_view(shown, static_cast<std::size_t>(end - shown))) {
        PercentageText->text.assign(shown, end);
    }
}

// Runs when the job reports that it can be completed, and swaps Skip for Complete so a finished
// customer is no longer offered a skip.
void WorkingAreaController::OfferComplete()
{
    if (FlagOn(PrefKeys::Vibration)) {
        Haptics::Play(HapticPattern::Success);
    }
    if (SoundManager::instance != nullptr) {
        SoundManager::instance->PlayEffect(SoundManager::instance->TapOnOk);
    }
    Offer(SkipBtn, false);
    Offer(CompleteBtn, true);
}

// The job does the counting; a changed percentage comes back through percentageChanged to
// ShowPercentage.
void WorkingAreaController::CallBackForPercentage(RemoveBeard* rb) { grooming.CountPiece(rb); }

// False means skipped, which still sends the customer to the register; leaving unpaid goes through
// LetCustomerGo only.
void WorkingAreaController::CharacterDone(bool complete) { LeaveChair(complete ? ChairExit::Completed : ChairExit::Skipped); }

void WorkingAreaController::LetCustomerGo()
{
    SetActive(SkipCustomerPopup, false);
    LeaveChair(ChairExit::LetGo);
}

// The one way out of a chair for all three exits. It sends the customer off, ends the job,
// restores the head, frees the place, brings back the shop view and last of all tells the day's
// listeners.
void WorkingAreaController::LeaveChair(ChairExit exit)
{
    Click();
    Offer(CompleteBtn, false);
    Offer(SkipBtn, false);
    StyleHandler* seated = SeatedStyle();
    // Taken once here, as both the style-end report and the workDone event at the end need it.
    const Style* style = seated != nullptr ? &seated->selected() : nullptr;
    if (style != nullptr && exit == ChairExit::LetGo) {
        // A customer let go leaves no work done behind, so its end is reported here.
        G_Analytics::LogStyleEndEvent(style->styleName);
    }
    if (SeatHandling* seat = SeatedSeat(); seat != nullptr && seat->selectCharacter != nullptr) {
        if (auto* customer = seat->selectCharacter->GetComponent<AICharacterControl>()) {
            // Completed and skipped customers take the same path to the register; only a customer
            // let go walks out unpaid.
            exit == ChairExit::LetGo ? customer->LeaveWithoutPaying() : customer->SetAfterDone();
        }
    }
    // Ended before the head is restored, so Update no longer feeds mask coverage to a job whose
    // customer is gone.
    grooming.End();
    if (seated != nullptr) {
        seated->resetAfterCutting();
    }
    if (SelectedSeat >= 0 && SelectedSeat < static_cast<int>(SeatPoint.size()) && SeatPoint[SelectedSeat] != nullptr) {
        if (auto* place = SeatPoint[static_cast<std::size_t>(SelectedSeat)]->gameObject().GetComponent<SeatPlaceHandler>()) {
            // From here returnEmptySeat can hand this seat to the next customer.
            place->isAllowed = false;
        }
    }
    SetActive(SeatCamera, false);
    SetActive(PlayerMain, true);
    SetAlpha(CanvasMain, 1.0f);
    isWorking = false;
    SetActive(SeatCanvas, false);
    SetActive(ReferenceCamera, false);
    // Raised after the view is back and isWorking is false, so listeners find the player in the
    // shop again. The flag tells completed (true) from skipped (false); a customer let go raises
    // nothing.
    if (exit != ChairExit::LetGo) {
        DayEvents::Get().workDone.Raise(exit == ChairExit::Completed, style);
    }
    // Neither a skip nor a customer let go leads to this call.
    if (exit == ChairExit::Completed && GameplayController::instance != nullptr) {
        GameplayController::instance->CallAdComing();
    }
}

void WorkingAreaController::SkipBtnPress()
{
    Click();
    SetActive(SkipCustomerPopup, true);
}

void WorkingAreaController::CloseSkipPopup()
{
    Click();
    SetActive(SkipCustomerPopup, false);
}

// Online, the ad's outcome decides: successSkip or failSkip. Offline, no ad is asked for; the
// failure is reported, the no-internet popup opens and the fallback runs at once.
void WorkingAreaController::SkipYesRewarded()
{
    Click();
    if (Device::isOnline()) {
        G_Analytics::rewardedAdShow(kSkipScene, kSkipAd);
        if (AdsManager* ads = AdsManager::instance()) {
            // The owner ties both callbacks to this controller, so a video that ends after the
            // controller is gone does not call into it.
            ads->ShowRewardedAd(rewardOwner_, [this] { successSkip(); }, [this] { failSkip(); });
        }
        return;
    }
    G_Analytics::rewardedVideoFailed(kSkipScene, kSkipAd);
    if (GameplayController::instance != nullptr) {
        SetActive(GameplayController::instance->NoInternetPopup, true);
    }
    SkipVideoCannotShow();
}

// A customer whose style cannot be finished (a colour beyond the cash, or so many pieces
// that had to stay lost that 90 % is out of reach) would hold the chair for good without
// the video. On a regular day the player may let them go unpaid; the tutorial's one
// customer is skipped as the video would have, so the guide and the register still follow.
void WorkingAreaController::SkipVideoCannotShow()
{
    // An ad can fail after the player has left the chair; there is then no customer to let go or
    // skip.
    if (!isWorking) {
        return;
    }
    if (FlagOn(PrefKeys::Tutorial)) {
        SetActive(LetGoBtn, true);
    } else {
        successSkip();
    }
}

// The ad's callback only starts the routine; the chair is left a moment later, in GrantSkip.
void WorkingAreaController::successSkip() { StartCoroutine(GrantSkip()); }

// Lets the current frame finish and a further 0.1 seconds of real time pass before the chair is
// left. Real time is used so a halted game clock would not hold the skip back.
Routine WorkingAreaController::GrantSkip()
{
    co_await WaitForEndOfFrame{};
    co_await WaitForSecondsRealtime{0.1f};
    Offer(SkipBtn, false);
    SetActive(SkipCustomerPopup, false);
    // Ends in LeaveChair as Skipped: the customer goes to the register and workDone is raised with
    // false.
    CharacterDone(false);
}

// The online twin of the offline branch in SkipYesRewarded: same report and same fallback, but the
// popup says that no ad was available.
void WorkingAreaController::failSkip()
{
    G_Analytics::rewardedVideoFailed(kSkipScene, kSkipAd);
    if (GameplayController::instance != nullptr) {
        SetActive(GameplayController::instance->AdNotAvailblePopup, true);
    }
    SkipVideoCannotShow();
}

void WorkingAreaController::UnlockedItemPopup(const std::string& t)
{
    // The item's name becomes part of the event: "Gold" is logged as "ItemUnlocked_Gold", so
    // renaming an item in the scene starts a new event.
    G_Analytics::LogEvent("GamePlay", "ItemUnlocked_" + t);
    if (CongratulationText != nullptr) {
        CongratulationText->text = t;
    }
    SetActive(CongratulationPopup, true);
}

void WorkingAreaController::CongratulationClose()
{
    // Takes down the ad that UnlockItem::UnlockMe put up with the purchase.
    if (AdsManager* ads = AdsManager::instance()) {
        ads->HideMREC();
    }
    Click();
    SetActive(CongratulationPopup, false);
}

void WorkingAreaController::closeNotEnough()
{
    // The same ad was shown for the refused purchase, so this popup has to hide it too.
    if (AdsManager* ads = AdsManager::instance()) {
        ads->HideMREC();
    }
    Click();
    SetActive(NotEnoughPopup, false);
}

} // namespace bd
