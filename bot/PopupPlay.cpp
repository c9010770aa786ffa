#include "bot/PopupPlay.h"

#include <array>
#include <optional>

#include "base/SceneTable.h"
#include "base/UiNames.h"
#include "bot/BotEyes.h"
#include "bot/BotMind.h"

namespace bd {
namespace {

// An ad asked for that has neither covered the screen nor paid out by then is not coming
// (its no-video or no-internet popup shows at once).
constexpr double kAdAnswerSeconds = 2.0;

} // namespace

// The popups' steps: what they show and what the bot does about them.
struct PopupSteps {
    static bool AdOnScreen(BotMind&, const BotStep&) { return BotEyes::Covered(); }
    // The +100 $ offer on screen: watch the video for it or (as the seed had it) not.
    static void AnswerTheCashOffer(BotMind& bot, const BotStep&)
    {
        bot.hands.LetGo();
        if (bot.ReadyToTap(kRetapAfter)) {
            bot.TapButton(bot.popups.declineOffer ? UiNames::WatchAdNoBtn : UiNames::WatchAdYesBtn);
        }
    }
    // In a window a full-screen ad stays up until its close button is tapped, which a
    // player does once the countdown has run out (earlier would forfeit a reward).
    static void CloseTheAd(BotMind& bot, const BotStep&)
    {
        bot.hands.LetGo();
        if (const std::optional<Vector2> close = BotEyes::AdCloseButtonShown(); close && bot.ReadyToTap(kRetapAfter)) {
            bot.hands.Tap(*close);
        }
    }
    // Waiting for customers, the bot may (as the seed has it) look at the settings once
    // a day ("close the settings" shuts them again) and, on a regular day, open the
    // +100 $ offer once.
    static void WaitForCustomers(BotMind& bot, const BotStep&)
    {
        bot.hands.LetGo();
        if (bot.popups.settingsDecided && (bot.popups.cashOfferDecided || !bot.regularDay)) {
            return;
        }
        if (!bot.ReadyToTap(kRetapAfter)) {
            return;
        }
        if (!bot.popups.settingsDecided) {
            bot.popups.settingsDecided = true;
            if (bot.Decide(BotChoice::Settings)) {
                bot.TapButton(UiNames::SettingOpenButton);
            }
            return;
        }
        bot.popups.cashOfferDecided = true;
        if (bot.Decide(BotChoice::CashOffer)) {
            bot.popups.declineOffer = bot.Decide(BotChoice::DeclineOffer);
            bot.TapButton(UiNames::WatchAdCashBtn);
        }
    }
    // The day's 2X offer, asked for once when the seed has it. It is settled when the
    // button no longer takes a press (the reward came) or a while after asking (no video,
    // no network or a video closed early; their popups are dealt with by then).
    static bool DoublingSettled(BotMind& bot)
    {
        using Doubling = PopupPlay::Doubling;
        switch (bot.popups.doubling) {
        case Doubling::Undecided:
            bot.popups.doubling = bot.screen.Tappable(UiNames::DoubleCashBtn) != nullptr && bot.Decide(BotChoice::DoubleCash)
                                ? Doubling::Wanted
                                : Doubling::Settled;
            return false;
        case Doubling::Wanted:
            bot.hands.LetGo();
            if (bot.ReadyToTap(kRetapAfter)) {
                bot.TapButton(UiNames::DoubleCashBtn);
                bot.popups.doubling = Doubling::Asked;
                bot.popups.doublingAskedAt = bot.now;
            }
            return false;
        case Doubling::Asked:
            if (bot.screen.Tappable(UiNames::DoubleCashBtn) != nullptr && bot.now - bot.popups.doublingAskedAt < kAdAnswerSeconds) {
                return false;
            }
            bot.popups.doubling = Doubling::Settled;
            bot.MarkProgress();
            return true;
        case Doubling::Settled:
            return true;
        }
        return true;
    }

    static void FinishDay(BotMind& bot, const BotStep& step)
    {
        if (!bot.popups.dayCounted) {
            if (!DoublingSettled(bot)) {
                return;
            }
            bot.popups.dayCounted = true;
            ReadDayEnd(bot);
            if (bot.daysWanted && bot.daysFinished >= *bot.daysWanted) {
                bot.done = true;
                return;
            }
        }
        bot.TapButtonOf(step);
    }
    // The day is over: the results are counted once, then NEXT DAY.
    static void ReadDayEnd(BotMind& bot)
    {
        ++bot.daysFinished;
        bot.customersServed += static_cast<int>(bot.screen.Number(UiNames::CustomersRow, UiNames::ResultAmount).value_or(0.0));
        bot.cashEarned += bot.screen.Number(UiNames::EarnedRow, UiNames::ResultAmount).value_or(0.0);
        bot.MarkProgress();
    }
};

namespace {

using Acts = PopupSteps;
using Common = CommonSteps;

// What covers the screen, then the menu's own popups and buttons.
constexpr auto kMenuSteps = std::to_array<BotStep>({
    {"wait for the ad to close", "the game behind the full-screen ad", "", "", Acts::AdOnScreen, Acts::CloseTheAd},
    {"wait out the closing-up screen", "the end of the day behind it", "", UiNames::LoadingPopup, Common::ObjectShown, Common::Wait},
    // The settings popup covers the rest of the screen: it is closed before anything under it.
    {"close the settings", "the settings' X button", "", UiNames::SettingCloseButton, Common::ButtonShown, Common::Tap},
    {"accept the ads consent", "the ACCEPT button", SceneTable::MainMenu.name, UiNames::PolicyButton, Common::ButtonShown,
     Common::Tap},
    {"stay in the game", "the exit question's NO button", SceneTable::MainMenu.name, UiNames::NoBtn, Common::ButtonShown, Common::Tap},
    {"close the privacy policy", "the policy's OK button", SceneTable::MainMenu.name, UiNames::PolicyOkBtn, Common::ButtonShown,
     Common::Tap},
    {"leave the menu", "the PLAY button", SceneTable::MainMenu.name, UiNames::PlayBtn, Common::ButtonShown, Common::Tap},
});

// The popups saying how an ad request went (they lie over the day's end), then the end
// of the day (its screen lies over the guide's last words), the guide's words and the
// popups with their buttons.
constexpr auto kPopupSteps = std::to_array<BotStep>({
    {"close the no-internet message", "the OK button", "", UiNames::NoInternetCloseBtn, Common::ButtonShown, Common::Tap},
    {"close the no-video message", "the OK button", "", UiNames::AdNotAvailableCloseBtn, Common::ButtonShown, Common::Tap},
    {"collect the cash", "the COLLECT button", "", UiNames::GotCashCloseBtn, Common::ButtonShown, Common::Tap},
    {"answer the cash offer", "the offer's WATCH button", "", UiNames::WatchAdYesBtn, Common::ButtonShown, Acts::AnswerTheCashOffer},
    {"finish the day", "the NEXT DAY button", "", UiNames::NextDayBtn, Common::ButtonShown, Acts::FinishDay},
    {"read the guide's words", "the dialogue's NEXT button", "", UiNames::NextButton, Common::ButtonShown, Common::Tap},
    {"listen to the guide", "the guide's line typed out", "", UiNames::DialogueHolder, Common::ObjectShown, Common::Wait},
    {"close today's goal", "the LET'S GO! button", "", UiNames::ObjectiveCloseBtn, Common::ButtonShown, Common::Tap},
    {"close the unlock message", "the GREAT button", "", UiNames::CongratulationCloseBtn, Common::ButtonShown, Common::Tap},
    {"close the cash message", "the OK button", "", UiNames::NotEnoughCloseBtn, Common::ButtonShown, Common::Tap},
});

} // namespace

std::span<const BotStep> PopupPlay::MenuSteps() { return kMenuSteps; }
std::span<const BotStep> PopupPlay::Steps() { return kPopupSteps; }
void PopupPlay::WaitForCustomers(BotMind& bot, const BotStep& step) { Acts::WaitForCustomers(bot, step); }

void PopupPlay::Reset()
{
    settingsDecided = false;
    cashOfferDecided = false;
    doubling = Doubling::Undecided;
    dayCounted = false;
}

} // namespace bd
