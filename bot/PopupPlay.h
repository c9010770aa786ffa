#pragma once
#include <span>

namespace bd {

struct BotMind;
struct BotStep;

// The bot among the menus, popups and ads: the consent, the PLAY button, the settings,
// the guide's words, the ad offers and their answers, the full-screen ads, the day's
// goal and its end. Its memory is what it decided about them since the scene loaded.
// Its steps come first in the bot's table: what covers the screen is dealt with first.
struct PopupPlay {
    // What covers the screen (an ad, the closing-up screen, the settings) and the menu's buttons.
    static std::span<const BotStep> MenuSteps();
    // The popups of a day: ad answers, the day's end, the guide, the goal, messages.
    static std::span<const BotStep> Steps();
    // While nothing else is to be done: now and then a look at the settings or the cash offer.
    static void WaitForCustomers(BotMind& bot, const BotStep& step);
    // A new scene: nothing decided yet.
    void Reset();

    bool settingsDecided = false;  // whether to look at the settings was decided this scene
    bool cashOfferDecided = false; // whether to open the +100 $ offer was decided this scene
    bool declineOffer = false;     // the offer on screen is to be turned down
    // The end-of-day 2X offer: not thought of yet, to be asked for, asked for (when), settled.
    enum class Doubling { Undecided, Wanted, Asked, Settled };
    Doubling doubling = Doubling::Undecided;
    double doublingAskedAt = 0.0;
    bool dayCounted = false; // the end-of-day screen on show was counted
};

} // namespace bd
