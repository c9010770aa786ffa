/*
 * Runs the shop day from the first customer to the saved progress. Start sets the quota from the
 * stored day and launches a chain of one-step routines, each placing at most one customer on a
 * free sofa point. Payments and ad rewards raise the customer and cash counters together with the
 * wallet; CheckEndDay compares the count with the quota, and SetEndDay closes the day once. The
 * stored tutorial flag is read afresh wherever it matters, so skipping the tutorial changes the
 * behaviour within a running scene. Popups, the MREC ad and the rewarded offers hang on the button
 * handlers.
 */
#include "game/day/GameplayController.h"

#include "platform/physics/Physics.h"

#include <cmath>
#include <string>
#include <utility>

#include "base/CashFormat.h"
#include "base/PrefKeys.h"
#include "base/SceneTable.h"
#include "game/customers/AICharacterControl.h"
#include "game/day/DayEvents.h"
#include "game/customers/SofaSittingHandler.h"
#include "game/customers/StyleHandler.h"
#include "game/Wallet.h"
#include "game/grooming/WorkingAreaController.h"
#include "platform/device/Device.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Random.h"
#include "platform/kits/Haptics.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/AdsManager.h"
#include "services/G_Analytics.h"
#include "services/ServiceCalls.h"
#include "services/SoundManager.h"

namespace bd {
namespace {

constexpr std::string_view kCashPlacement = "Cash";
constexpr std::string_view kDoubleCashPlacement = "2xCash";
constexpr std::string_view kDesignCategory = "GamePlay";
// The category the tutorial's and the register's design events are logged under: it
// differs from kDesignCategory in case only, and the analytics keep the two apart.
constexpr std::string_view kTutorialCategory = "Gameplay";

// Does nothing when there is no ads service, so callers need no check of their own.
void ShowMrec(bool shown)
{
    if (AdsManager* ads = services::Ads()) {
        shown ? ads->ShowMREC() : ads->HideMREC();
    }
}

// Reads the stored flag on every call; any value other than kFlagOn means the tutorial is still
// on.
bool TutorialOver() { return PlayerPrefs::GetInt(PrefKeys::Tutorial) == PrefKeys::kFlagOn; }

} // namespace

void GameplayController::Awake() { RegisterInstance(instance); }


void GameplayController::Start()
{
    G_Analytics::LogScreen("GamePlay_Started");
    if (AdsManager* ads = services::Ads()) {
        ads->ShowBanner();
    }
    customerCount = 0;
    cashCount = 0;
    const int day = PlayerPrefs::GetInt(PrefKeys::Day);
    // With 2 customers per day, day 3 asks for 6.
    customerToServe = tuning.customersPerDay * day;
    SetText(DayText, std::to_string(day));
    updateCashValue(0.0f);

    // Only reported: the day goes on, because returnSofa also stops at the vector's end.
    if (sofaArea.size() < 2) {
        Debug::LogError("GameplayController: sofaArea holds " + std::to_string(sofaArea.size()) +
                        " sofas; give it the shop's two waiting sofas");
    }
    // Makes the first wait the short, fixed one; generating_ goes up before the routine starts, so
    // GoOnAsARegularDay cannot start a second chain beside it.
    firstCharacter = false;
    generating_ = true;
    StartCoroutine(waitForGeneration());

    SetText(ObjectiveText, std::to_string(shownGoal()));
    if (watchAdButton != nullptr) {
        watchAdButton->onClick.AddListener([this] { WatchAdCashIncrease(); });
    }

    // The tutorial day is logged as level 0 and leaves here, without the objective popup and with
    // isDayCompleted untouched.
    if (!TutorialOver()) {
        G_Analytics::LogLevelStart(0);
        return;
    }
    ShowMrec(true);
    SetActive(ObjectivePopup, true);
    SetActive(DayPopup, true);
    isDayCompleted = true;
    G_Analytics::LogLevelStart(day);
}

// For display only: CheckEndDay compares against customerToServe, even while this shows the
// tutorial's goal of 1.
int GameplayController::shownGoal() const { return TutorialOver() ? customerToServe : kTutorialCustomers; }

void GameplayController::closeDailyObjective()
{
    ShowMrec(false);
    services::PlayButtonClick();
    SetActive(ObjectivePopup, false);
    isDayCompleted = false;
}

// Performs one step and then starts its own successor, so the chain goes on only while each step
// renews it. When both sofas are full the step brings nobody, and the next try comes after another
// full wait.
Routine GameplayController::waitForGeneration()
{
    // With the default tuning the first step waits 5 seconds and later ones between 15 and 25.
    co_await WaitForSeconds{firstCharacter ? Random::Range(tuning.nextCustomerMinSeconds, tuning.nextCustomerMaxSeconds)
                                            : tuning.firstCustomerSeconds};
    firstCharacter = true;
    Transform* point = nullptr;
    int index = -1;
    returnSofa(point, index);
    if (index != -1 && point != nullptr) {
        CreateCharacter(point, index);
    }
    // Read anew each step: a tutorial skipped meanwhile turns this into a regular day.
    generating_ = TutorialOver();
    if (generating_) {
        StartCoroutine(waitForGeneration());
    }
}

void GameplayController::GoOnAsARegularDay()
{
    // A waiting step reads the tutorial flag itself when it wakes and carries on, so a second
    // chain here would double the flow of customers. If the tutorial's step has already run,
    // firstCharacter is true and the next wait is the random one.
    if (generating_ || dayEnded_) {
        return;
    }
    generating_ = true;
    StartCoroutine(waitForGeneration());
}

void GameplayController::returnSofa(Transform*& point, int& index)
{
    point = nullptr;
    index = -1;
    // Stops at the first sofa that yields a point. A negative result from checkPosition leaves
    // `point` null, which sends the search on to the next sofa.
    for (std::size_t i = 0; i < 2 && i < sofaArea.size() && point == nullptr; ++i) {
        if (sofaArea[i] == nullptr) {
            continue;
        }
        index = sofaArea[i]->checkPosition();
        if (index >= 0) {
            point = &sofaArea[i]->transform();
        }
    }
}

void GameplayController::CreateCharacter(Transform* position, int place)
{
    if (Character == nullptr || position == nullptr) {
        Debug::LogError("GameplayController: no customer template (Character) to copy; set it in the shop scene");
        return;
    }
    GameObject& customer = characterPlace != nullptr ? Instantiate(*Character, *characterPlace)
                                                     : Instantiate(*Character, Vector3{}, Quaternion{});
    // The sofa, the place on it and the style are all filled in before the copy is activated and
    // SendIn starts the visit, so neither runs with the template's values.
    AICharacterControl* agent = customer.GetComponentInChildren<AICharacterControl>(true);
    if (agent != nullptr) {
        agent->sofa = position->gameObject().GetComponent<SofaSittingHandler>();
        agent->sittingPoint = place;
        agent->target = position;
    }
    if (StyleHandler* style = customer.GetComponentInChildren<StyleHandler>(true)) {
        // The tutorial's customer gets style 0 each time, which keeps that day predictable.
        style->selectedStyle = TutorialOver() ? Random::Range(0, kStyleCount) : 0;
    }
    customer.SetActive(true);
    Physics::Prewarm(customer); // what the customer carries (the card, the cash), ready before it is shown
    if (agent != nullptr) {
        agent->SendIn();
    }
}

void GameplayController::updateCashValue(float value)
{
    // Zero or less still reaches the wallet but counts no customer, which is why Start can pass 0
    // without disturbing the counters.
    if (value > 0.0f) {
        customerCount += 1;
        cashCount += CentsOf(value);
    }
    Wallet::AddDollars(value);
}

void GameplayController::AddCents(Cents amount)
{
    if (amount > 0) {
        customerCount += 1;
        cashCount += amount;
    }
    Wallet::Add(amount);
}

void GameplayController::CheckEndDay()
{
    // Compares with >= because rewards raise the count as well and may carry it past the quota
    // between two checks: one payment and one cash reward already meet a quota of 2.
    if (customerCount >= customerToServe) {
        SetEndDay();
    }
}

void GameplayController::SetEndDay()
{
    if (dayEnded_) {
        return;
    }
    // Set before anything else happens, so a repeated call cannot advance the saved day twice.
    dayEnded_ = true;
    ShowMrec(true);
    if (coverDayEnd) {
        coverDayEnd();
    }
    // Raised while the saved day and the tutorial flag still hold the values of the day that is
    // ending.
    DayEvents::Get().dayEnded.Raise(); // its sound, among others
    SetText(DayEndCustomer, std::to_string(customerCount));
    SetText(DayEndCash, FormatCentsWithDollar(cashCount));
    SetText(DayEndTotalCash, FormatCentsWithDollar(Wallet::Balance()));

    // Must be asked before the flag is written below; otherwise the tutorial day would count as a
    // regular one and move the saved day on. As it is, finishing the tutorial leaves the day
    // number unchanged.
    if (TutorialOver()) {
        const int day = PlayerPrefs::GetInt(PrefKeys::Day);
        G_Analytics::LogLevelComplete(day);
        G_Analytics::LogEvent(kTutorialCategory, "TutorialCompleted");
        PlayerPrefs::SetInt(PrefKeys::Day, day + 1);
    } else {
        G_Analytics::LogLevelComplete(0);
    }
    PlayerPrefs::SetInt(PrefKeys::Tutorial, PrefKeys::kFlagOn);
    isDayCompleted = true;
    if (PlayerPrefs::GetInt(PrefKeys::Vibration) == PrefKeys::kFlagOn) {
        Haptics::Play(HapticPattern::Success);
    }
    SetActive(DayEndPopup, true);
}

void GameplayController::WatchAdCashIncrease()
{
    if (!Device::isOnline()) {
        G_Analytics::rewardedVideoFailed(kAnalyticsScreen, kDoubleCashPlacement);
        SetActive(NoInternetPopup, true);
        return;
    }
    // Reported as shown when the ad is requested; the outcome follows from one of the two
    // callbacks.
    G_Analytics::rewardedAdShow(kAnalyticsScreen, kDoubleCashPlacement);
    if (AdsManager* ads = services::Ads()) {
        ads->ShowRewardedAd(rewardOwner_, [this] { success2xBtn(); }, [this] { fail2xBtn(); });
    }
}

void GameplayController::success2xBtn()
{
    // Disabled once the reward is paid, so the button does not offer a second doubling.
    if (watchAdButton != nullptr) {
        watchAdButton->interactable = false;
    }
    // Copied first because AddCents raises cashCount itself. With 5000 cents earned, the wallet
    // gains 5000 and the label shows 10000 cents; using 2 * cashCount after the call would show
    // 20000.
    const Cents earned = cashCount;
    AddCents(earned);
    SetText(DayEndCash, FormatCentsWithDollar(2 * earned));
    SetText(DayEndTotalCash, FormatCentsWithDollar(Wallet::Balance()));
    G_Analytics::rewardGivenToUser(kAnalyticsScreen, kDoubleCashPlacement);
}

void GameplayController::fail2xBtn()
{
    G_Analytics::rewardedVideoFailed(kAnalyticsScreen, kDoubleCashPlacement);
    SetActive(AdNotAvailblePopup, true);
}

void GameplayController::ShowWatchAdCashPopup()
{
    services::PlayButtonClick();
    ShowMrec(true);
    SetActive(WatchAdCash, true);
    G_Analytics::LogEvent(kDesignCategory, "WatchAd_Cash_Open");
}

void GameplayController::NoWatchAdCash()
{
    ShowMrec(false);
    services::PlayButtonClick();
    SetActive(WatchAdCash, false);
    G_Analytics::LogEvent(kDesignCategory, "WatchAd_Cash_Closed");
}

void GameplayController::YesWatchAdCash()
{
    services::PlayButtonClick();
    if (!Device::isOnline()) {
        SetActive(NoInternetPopup, true);
        G_Analytics::rewardedVideoFailed(kAnalyticsScreen, kCashPlacement);
        return;
    }
    G_Analytics::rewardedAdShow(kAnalyticsScreen, kCashPlacement);
    if (AdsManager* ads = services::Ads()) {
        ads->ShowRewardedAd(rewardOwner_, [this] { SuccessAdCash(); }, [this] { FailAdCash(); });
    }
}

void GameplayController::SuccessAdCash()
{
    // Adds 10000 cents and one to the customer count, but leaves the quota check to the next
    // CheckEndDay.
    AddCents(kWatchAdReward);
    SetActive(WatchAdCash, false);
    SetActive(gotCashPopup, true);
    G_Analytics::rewardGivenToUser(kAnalyticsScreen, kCashPlacement);
}

void GameplayController::FailAdCash()
{
    SetActive(AdNotAvailblePopup, true);
    G_Analytics::rewardedVideoFailed(kAnalyticsScreen, kCashPlacement);
}

void GameplayController::CloseExtraPopup()
{
    ShowMrec(false);
    services::PlayButtonClick();
    // The skip popup belongs to the working area, which may not exist; the other popups are this
    // controller's own. All are hidden without asking which one was open.
    if (WorkingAreaController* workingArea = WorkingAreaController::instance) {
        SetActive(workingArea->SkipCustomerPopup, false);
    }
    SetActive(WatchAdCash, false);
    SetActive(NoInternetPopup, false);
    SetActive(AdNotAvailblePopup, false);
    SetActive(gotCashPopup, false);
}

void GameplayController::HomeBtnPress()
{
    G_Analytics::LogEvent(kDesignCategory, "DayEnd_MainMenuPressed");
    services::PlayButtonClick();
    LeaveThroughLoading(SceneTable::MainMenu.buildIndex);
}

void GameplayController::LoadNextDay()
{
    G_Analytics::LogEvent(kDesignCategory, "DayEnd_NextDayPressed");
    services::PlayButtonClick();
    LeaveThroughLoading(SceneTable::Shop.buildIndex);
}

void GameplayController::LeaveThroughLoading(int buildIndex)
{
    // Without a way out the error is logged and the player stays in the shop.
    if (!leaveThroughLoading) {
        Debug::LogError("GameplayController: no way out of the shop to build index " + std::to_string(buildIndex) +
                   "; the shop's builder sets leaveThroughLoading (the front end's Loading::LoadingScene)");
        return;
    }
    leaveThroughLoading(buildIndex);
}

void GameplayController::CallAdComing()
{
    // A second call during a countdown is ignored; it would reset the counter and leave two
    // routines decrementing it.
    if (alreadyCalled) {
        return;
    }
    alreadyCalled = true;
    SetActive(AdComingPopup, true);
    counterForAd = kAdCountdownSeconds;
    SetText(adComingText, "Ad in " + std::to_string(counterForAd));
    StartCoroutine(AdComing());
}

// Each run counts down one second of real time and starts the next run, so a counter of 5 reaches
// zero after five runs.
Routine GameplayController::AdComing()
{
    co_await WaitForSecondsRealtime{1.0f};
    counterForAd -= 1;
    if (counterForAd == 0) {
        SetActive(AdComingPopup, false);
        // Cleared before the interstitial is requested, so a new countdown can start from then on,
        // even when there is no ads service.
        alreadyCalled = false;
        if (AdsManager* ads = services::Ads()) {
            ads->ShowInterstitial();
        }
    } else {
        StartCoroutine(AdComing());
    }
    SetText(adComingText, "Ad in " + std::to_string(counterForAd));
}

} // namespace bd
