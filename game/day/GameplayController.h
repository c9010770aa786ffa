#pragma once
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "game/day/DayTuning.h"
#include "game/Wallet.h"
#include "services/AdsManager.h"
#include "platform/engine/Routine.h"

namespace bd {

class Button;
class GameObject;
class SofaSittingHandler;
class Text;
class Transform;
struct Prefab;

// One working day in the shop: reads the saved day and cash when the scene starts, sets
// the day's quota, fills the HUD, shows the daily objective and sends customers to the
// waiting sofas one after another. It keeps the day's counters and is the one way the
// shop changes the stored cash; after each finished payment the register asks it
// whether the quota is met, and then it ends the day: progress written, end-of-day
// screen with its double-cash offer, and buttons home or to the next day. It also runs
// the in-day watch-ad-for-cash offer and the countdown before an interstitial.
// The shop scene builder sets the fields; other components reach it through `instance`.
class GameplayController final : public Component {
public:
    static constexpr std::string_view kAnalyticsScreen = "GamePlay";
    static constexpr int kStyleCount = 6;
    static constexpr Cents kWatchAdReward = 100 * 100;
    static constexpr int kAdCountdownSeconds = 5;

    static inline GameplayController* instance = nullptr;

    // The quota and the customers' timing; the scene builder sets it from content/day.json.
    DayTuning tuning;

    // The customer template and where it stands in the scene: every copy starts there.
    const Prefab* Character = nullptr;
    Transform* characterPlace = nullptr;
    // Entries 0 and 1 are the two waiting sofas, filled in that order.
    std::vector<SofaSittingHandler*> sofaArea;
    // Where customers walk when they leave the shop.
    Transform* outsidePoint = nullptr;
    // The HUD's cash label; its CashLabel shows the wallet on it.
    Text* CashText = nullptr;
    Text* ObjectiveText = nullptr;
    Text* DayText = nullptr;
    GameObject* ObjectivePopup = nullptr;
    GameObject* DayPopup = nullptr;
    GameObject* WatchAdCash = nullptr;
    GameObject* AdNotAvailblePopup = nullptr;
    GameObject* NoInternetPopup = nullptr;
    GameObject* gotCashPopup = nullptr;
    GameObject* DayEndPopup = nullptr;
    Button* watchAdButton = nullptr;
    Text* DayEndCustomer = nullptr;
    Text* DayEndCash = nullptr;
    Text* DayEndTotalCash = nullptr;
    // True while the daily objective popup or the end-of-day screen is up; the shop
    // door stays silent meanwhile.
    bool isDayCompleted = false;
    GameObject* AdComingPopup = nullptr;
    Text* adComingText = nullptr;
    int counterForAd = kAdCountdownSeconds;
    // An interstitial countdown is running.
    bool alreadyCalled = false;
    // Customers counted as served today; the in-day bonus and the doubling count too.
    int customerCount = 0;
    // Cash earned today.
    Cents cashCount = 0;
    // Today's quota: tuning.customersPerDay times the "Day" key.
    int customerToServe = 0;
    // The tutorial day's guide ends it after this many customers.
    static constexpr int kTutorialCustomers = 1;
    // The day's first generation step has run.
    bool firstCharacter = false;
    // The front end's loading screens sit above the game, so the shop's builder hands the
    // day its ways out: `leaveThroughLoading` goes to the loading screen that then loads
    // build index `buildIndex` (home or the next day), `coverDayEnd` shows the in-shop
    // loading overlay over the switch to the end-of-day screen (it may do nothing).
    std::function<void(int buildIndex)> leaveThroughLoading;
    std::function<void()> coverDayEnd;

    void Awake() override;
    void Start() override;

    // Adds `value` dollars to the wallet and shows the total. A positive amount also
    // counts one served customer and adds to today's earnings.
    void updateCashValue(float value);
    // The same for an amount in whole cents (the rewards and the doubling).
    void AddCents(Cents amount);
    // Ends the day when the quota is met; the register calls it after each payment.
    void CheckEndDay();
    // The first free sofa point: sofa 0 before sofa 1. `point` is null and `index` -1
    // when both are full.
    void returnSofa(Transform*& point, int& index);
    // Sends a copy of the customer template to point `place` of the sofa at `position`.
    void CreateCharacter(Transform* position, int place);
    Routine waitForGeneration();
    // The tutorial was skipped: customers come on as on a regular day (the tutorial's
    // own generation stops after its one customer).
    void GoOnAsARegularDay();
    void closeDailyObjective();
    // The goal the HUD shows: the quota, or on the tutorial day (until it is skipped) its one customer.
    int shownGoal() const;

    // Writes the day's progress and shows the end-of-day screen. A day ends once: later
    // calls do nothing.
    void SetEndDay();
    bool dayEnded() const { return dayEnded_; }

    void ShowWatchAdCashPopup();
    void YesWatchAdCash();
    void NoWatchAdCash();
    void SuccessAdCash();
    void FailAdCash();
    void CloseExtraPopup();
    void HomeBtnPress();
    void LoadNextDay();
    // Starts the "Ad in 5" countdown to an interstitial unless one is running.
    void CallAdComing();

private:
    void LeaveThroughLoading(int buildIndex);
    void WatchAdCashIncrease();
    void success2xBtn();
    void fail2xBtn();
    Routine AdComing();

    bool dayEnded_ = false;
    // The rewarded actions run only while the controller exists.
    RewardOwner rewardOwner_;
    bool generating_ = false; // a generation routine is waiting for its next customer
};

} // namespace bd
