/*
 * Start wires the buttons to their handlers, which coordinate through the ForUI flag on the shared
 * GameManager. Play, Policy and the back key act only while the flag is false and then take it;
 * PolicyOkBtnPress, NoBtnPress and the delayed game start give it back. The cash offer runs from
 * ShowWatchAdCashPopup through YesWatchAdCash to SuccessAdCash or FailAdCash, whose popups
 * CloseExtraPopup clears away. The balance changes only through updateCashValue.
 */
#include "frontend/_1MainMenu.h"

#include "base/CashFormat.h"
#include "base/PrefKeys.h"
#include "base/SceneTable.h"
#include "frontend/GameManager.h"
#include "frontend/Loading.h"
#include "game/Wallet.h"
#include "platform/device/Device.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/kits/Tween.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/AdsManager.h"
#include "services/G_Analytics.h"
#include "services/ServiceCalls.h"
#include "services/SoundManager.h"

namespace bd {
namespace {

constexpr const char* kScreen = "MainMenu";
constexpr const char* kCashPlacement = "Cash";

// Buttons left null are skipped, so a scene may omit some. The listener keeps a raw pointer to the
// menu, which must therefore still exist whenever the button can be clicked.
void Wire(Button* button, _1MainMenu* menu, void (_1MainMenu::*handler)())
{
    if (button != nullptr) {
        button->onClick.AddListener([menu, handler] { (menu->*handler)(); });
    }
}

void ShowMrec(bool shown)
{
    if (AdsManager* ads = services::Ads()) {
        shown ? ads->ShowMREC() : ads->HideMREC();
    }
}

} // namespace

void _1MainMenu::Start()
{
    // The flag outlives the scene in GameManager; a true left over from earlier would make Play
    // and Policy ignore their presses.
    GameManager::Instance().ForUI = false;
    Device::SetSleepTimeout(SleepTimeout::NeverSleep);
    G_Analytics::LogScreen("MainMenu_Started");

    Wire(PlayBtn, this, &_1MainMenu::PlayBtnPress);
    Wire(PolicyBtn, this, &_1MainMenu::PolicyBtnPress);
    Wire(PolicyOkBtn, this, &_1MainMenu::PolicyOkBtnPress);
    Wire(VisitWebBtn, this, &_1MainMenu::VisitWebsite);
    Wire(RateusBtn, this, &_1MainMenu::RateUs);
    Wire(YesBtn, this, &_1MainMenu::YesBtnPress);
    Wire(NoBtn, this, &_1MainMenu::NoBtnPress);
    Wire(PolicyLinkBtn, this, &_1MainMenu::VisitWebsitePolicy);
    Wire(WatchAdCashBtn, this, &_1MainMenu::ShowWatchAdCashPopup);
    Wire(WatchAdYesBtn, this, &_1MainMenu::YesWatchAdCash);
    Wire(WatchAdNoBtn, this, &_1MainMenu::NoWatchAdCash);
    for (Button* close : PopupCloseBtns) {
        Wire(close, this, &_1MainMenu::CloseExtraPopup);
    }

    // Adding 0 leaves the balance alone and just fills the label.
    updateCashValue(0);
    if (PlayBtn != nullptr) {
        Tween::ScaleTo(PlayBtn->gameObject(), Vector3::one(), kPlayPulseSeconds).setLoopPingPong();
    }
    toSetSomeFirstRunValues();
}

void _1MainMenu::Update()
{
    // A full-screen ad owns the back key, as on the phone; the exit popup must not
    // open unseen under it.
    if (Input::GetKeyUp(KeyCode::Escape) && !GameManager::Instance().ForUI && !GameManager::Instance().isPolicy &&
        !Input::IsCovered()) {
        // Taking the flag stops a second Escape from running this again and holds off Play and
        // Policy until NoBtnPress.
        GameManager::Instance().ForUI = true;
        services::PlayButtonClick();
        G_Analytics::LogEvent(kScreen, "ExitPopup_Open");
        ShowMrec(true);
        SetActive(ExitPopup, true);
    }
}

// The wallet is updated even when there is no label, and the label shows the total that
// Wallet::Add returns.
void _1MainMenu::updateCashValue(Cents value)
{
    const Cents cash = Wallet::Add(value);
    if (CashText != nullptr) {
        CashText->text = FormatCents(cash);
    }
}

// The flag makes this a one-time step: later starts find it at 1 and leave the saved Day as the
// player's progress set it.
void _1MainMenu::toSetSomeFirstRunValues()
{
    if (PlayerPrefs::GetInt(PrefKeys::ProgressSetUpDone) == 0) {
        PlayerPrefs::SetInt(PrefKeys::ProgressSetUpDone, 1);
        PlayerPrefs::SetInt(PrefKeys::Day, 1);
    }
}

// ForUI makes a quick double press start a single coroutine, so the shop is loaded once.
void _1MainMenu::PlayBtnPress()
{
    GameManager& game = GameManager::Instance();
    if (game.ForUI) {
        return;
    }
    game.ForUI = true;
    if (SoundManager* sound = SoundManager::instance) {
        sound->PlayEffect(sound->LetsPlay);
    }
    G_Analytics::LogEvent(kScreen, "To_Gameplay");
    StartCoroutine(StartGameAfterClick());
}

Routine _1MainMenu::StartGameAfterClick()
{
    co_await WaitForSeconds{kPlayDelaySeconds};
    // The flag stays set during the wait to refuse other presses, and is released here so that the
    // next scene does not inherit it.
    GameManager::Instance().ForUI = false;
    // The play button's pulse loops without end, so it is cancelled before the scene is left.
    Tween::CancelAll();
    Loading::LoadingScene(SceneTable::Shop.buildIndex);
}

void _1MainMenu::PolicyBtnPress()
{
    GameManager& game = GameManager::Instance();
    if (game.ForUI) {
        return;
    }
    game.ForUI = true;
    ShowMrec(true);
    services::PlayButtonClick();
    SetActive(PrivacyPopup, true);
}

void _1MainMenu::PolicyOkBtnPress()
{
    GameManager::Instance().ForUI = false;
    ShowMrec(false);
    services::PlayButtonClick();
    SetActive(PrivacyPopup, false);
}

void _1MainMenu::VisitWebsitePolicy()
{
    services::PlayButtonClick();
    Device::OpenURL(privacyPolicyURL);
}

void _1MainMenu::VisitWebsite()
{
    services::PlayButtonClick();
    Device::OpenURL(websiteURL);
}

void _1MainMenu::RateUs()
{
    G_Analytics::LogEvent(kScreen, "Rateus");
    services::PlayButtonClick();
    if (AdsManager* ads = services::Ads()) {
        ads->RateUs();
    }
}

void _1MainMenu::YesBtnPress()
{
    services::PlayButtonClick();
    G_Analytics::LogEvent(kScreen, "Exit_Yes_Press");
    Device::Quit();
}

void _1MainMenu::NoBtnPress()
{
    ShowMrec(false);
    services::PlayButtonClick();
    SetActive(ExitPopup, false);
    G_Analytics::LogEvent(kScreen, "Exit_No_Press");
    GameManager::Instance().ForUI = false;
}

void _1MainMenu::ShowWatchAdCashPopup()
{
    services::PlayButtonClick();
    ShowMrec(true);
    G_Analytics::LogEvent(kScreen, "WatchAd_Cash_Open");
    SetActive(WatchAdCash, true);
}

// The outcome arrives later through one of the two callbacks. When offline no ad is requested, and
// the offer stays open beneath the no-internet popup.
void _1MainMenu::YesWatchAdCash()
{
    services::PlayButtonClick();
    if (!Device::isOnline()) {
        G_Analytics::rewardedVideoFailed(kScreen, kCashPlacement);
        SetActive(NoInternetPopup, true);
        return;
    }
    G_Analytics::rewardedAdShow(kScreen, kCashPlacement);
    if (AdsManager* ads = services::Ads()) {
        ads->ShowRewardedAd(rewardOwner_, [this] { SuccessAdCash(); }, [this] { FailAdCash(); });
    }
}

void _1MainMenu::SuccessAdCash()
{
    // kRewardCash is 100 * 100 = 10000 cents, which is 100.00 in the player's money.
    updateCashValue(kRewardCash);
    SetActive(WatchAdCash, false);
    SetActive(gotCashPopup, true);
    G_Analytics::rewardGivenToUser(kScreen, kCashPlacement);
}

// The offer is left open under this popup; CloseExtraPopup closes both.
void _1MainMenu::FailAdCash()
{
    SetActive(AdNotAvailblePopup, true);
    G_Analytics::rewardedVideoFailed(kScreen, kCashPlacement);
}

// One handler serves each of the close buttons, so it hides the offer and the three result popups
// whichever is showing.
void _1MainMenu::CloseExtraPopup()
{
    ShowMrec(false);
    services::PlayButtonClick();
    SetActive(WatchAdCash, false);
    SetActive(NoInternetPopup, false);
    SetActive(AdNotAvailblePopup, false);
    SetActive(gotCashPopup, false);
}

void _1MainMenu::NoWatchAdCash()
{
    services::PlayButtonClick();
    ShowMrec(false);
    SetActive(WatchAdCash, false);
    G_Analytics::LogEvent(kScreen, "WatchAd_Cash_Closed");
}

} // namespace bd
