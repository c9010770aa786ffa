#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/Wallet.h"
#include "services/AdsManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace bd {

class Button;
class GameObject;
class Text;

// The main menu screen: shows the player's cash, pulses the play button and answers the
// play, privacy-policy, website, rate-us, exit (back key) and watch-ad-for-cash buttons.
// On the first start it writes the starting progress. The menu scene's builder sets the
// fields (and copies the studio's links from the deployment settings); Start wires every
// button to its handler. Play leads through the loading screen into the shop.
class _1MainMenu final : public Component {
public:
    static constexpr float kPlayDelaySeconds = 0.2f;
    static constexpr float kPlayPulseSeconds = 0.8f;
    static constexpr Cents kRewardCash = 100 * 100;

    Button* PlayBtn = nullptr;
    GameObject* PrivacyPopup = nullptr;
    Button* PolicyBtn = nullptr;
    Button* PolicyOkBtn = nullptr;
    Button* VisitWebBtn = nullptr;
    Button* RateusBtn = nullptr;
    GameObject* ExitPopup = nullptr;
    Button* YesBtn = nullptr;
    Button* NoBtn = nullptr;
    Button* PolicyLinkBtn = nullptr;
    Button* WatchAdCashBtn = nullptr;
    Button* WatchAdYesBtn = nullptr;
    Button* WatchAdNoBtn = nullptr;
    // The close buttons of the no-internet, no-video and got-cash popups.
    std::vector<Button*> PopupCloseBtns;
    Text* CashText = nullptr;
    GameObject* WatchAdCash = nullptr;
    GameObject* AdNotAvailblePopup = nullptr;
    GameObject* NoInternetPopup = nullptr;
    GameObject* gotCashPopup = nullptr;

    // Deployment settings (content/deployment.json), copied on by the scene builder.
    std::string websiteURL;
    std::string privacyPolicyURL;

    void Start() override;
    void Update() override;

    void PolicyBtnPress();
    void PolicyOkBtnPress();
    void VisitWebsite();
    void RateUs();
    void YesBtnPress();
    void NoBtnPress();
    void VisitWebsitePolicy();
    void ShowWatchAdCashPopup();
    void YesWatchAdCash();
    void NoWatchAdCash();
    void CloseExtraPopup();

    // Adds `value` to the wallet and shows the total.
    void updateCashValue(Cents value);
    void toSetSomeFirstRunValues();
    void SuccessAdCash();
    void FailAdCash();

private:
    void PlayBtnPress();
    Routine StartGameAfterClick();

    // The rewarded actions outlive this menu on the persistent gateway; they run only
    // while the menu exists.
    RewardOwner rewardOwner_;
};

} // namespace bd
