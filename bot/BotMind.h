#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>

#include "bot/BotHands.h"
#include "bot/GroomPlay.h"
#include "bot/PopupPlay.h"
#include "bot/RegisterPlay.h"
#include "bot/ScreenView.h"
#include "bot/WalkPlay.h"

namespace bd {

struct BotMind;

// One stage of play: what the bot is doing, what it needs to see to go on (both for the
// stuck report), the scene it belongs to (empty: any), the button a tapping stage
// presses (or the object a waiting stage watches), when it fits the screen and what the
// bot then does. Each activity keeps a table of them, first fit first.
struct BotStep {
    std::string_view name;
    std::string_view lookingFor;
    std::string_view scene;
    std::string_view button;
    bool (*applies)(BotMind& bot, const BotStep& step);
    void (*act)(BotMind& bot, const BotStep& step);
};

// How often, as the seed has it, the bot does what a person now and then does. Each
// kind of choice draws from its own stream of the seed, so a seed's choices stay put
// when the play around them changes.
struct BotChances {
    double wrongNote = 0.3;    // payments whose first note is one too large, then undone
    double settings = 0.5;     // days it opens and closes the settings while waiting
    double wrongPaint = 0.35;  // hair-colour customers first painted in another colour
    double skip = 0.1;         // regular-day customers skipped through a rewarded ad
    double buy = 0.5;          // customers at whose chair it buys a locked variant it can pay for
    double cashOffer = 0.35;   // regular days it opens the +100 $ offer while waiting
    double declineOffer = 0.25; // opened offers it turns down
    double doubleCash = 0.5;   // day ends at which it asks for 2X cash
};
enum class BotChoice { WrongNote, Settings, WrongPaint, Skip, Buy, CashOffer, DeclineOffer, DoubleCash };

// What the bot knows and does with in a frame, shared by its activities: this frame's
// screen, its hands, its reaction time and seeded choices, and each activity's own
// memory. Owned by AutoPlayer, which builds the screen and picks the step each frame.
struct BotMind {
    static constexpr std::size_t kChoiceKinds = 8;

    BotMind(std::uint64_t seed, const BotChances& chances);

    // Draws one choice of this kind from its stream.
    bool Decide(BotChoice choice);
    // Draws one of `count` from the stream of this kind of choice.
    int Pick(BotChoice choice, int count);
    void MarkProgress();
    // Whether the reaction time since the step began (or since the last tap) is over;
    // true starts the next wait.
    bool ReadyToTap(double wait);
    // Taps the step's button once it has been shown for the bot's reaction time; true
    // on the frame it taps.
    bool TapButtonOf(const BotStep& step);
    void TapButton(std::string_view name);
    // The step's button did not answer its taps lately.
    bool Unanswered(const BotStep& step) const;

    BotChances chances;
    std::mt19937_64 choices; // reaction times and which customer to pick
    std::array<std::mt19937_64, kChoiceKinds> decisions;
    BotHands hands;
    ScreenView screen;
    double now = 0.0;          // this frame's game time
    double lastProgress = 0.0;
    double nextTapAt = 0.0;    // a tap waits for the bot's reaction time, then for the screen to answer
    const BotStep* step = nullptr;
    int tapsUnanswered = 0;               // taps of the current step's button so far
    const BotStep* unanswered = nullptr;  // a step whose button did not answer, and till when
    double unansweredUntil = 0.0;         // it is left alone
    double cashSeen = 0.0;   // the HUD's cash, as last shown
    bool regularDay = false; // the HUD shows the day's number (the tutorial day hides it)
    std::optional<int> daysWanted;
    int daysFinished = 0;
    int customersServed = 0;
    double cashEarned = 0.0;
    bool done = false;

    PopupPlay popups;
    WalkPlay walk;
    GroomPlay groom;
    RegisterPlay till;
};

// Timings shared by the activities: how a player glances before a tap, how long before
// trying a tap again that the screen did not answer; taps in a row (notes, keys) come
// this quickly.
inline constexpr double kRetapAfter = 1.0;
inline constexpr double kNextKeyAfter = 0.3;

// The acts and tests every activity uses.
struct CommonSteps {
    static bool Always(BotMind&, const BotStep&) { return true; }
    static bool ButtonShown(BotMind& bot, const BotStep& step) { return bot.screen.Tappable(step.button) != nullptr; }
    static bool ObjectShown(BotMind& bot, const BotStep& step) { return bot.screen.UiShows(step.button); }
    static bool PlayerShown(BotMind&, const BotStep&);
    static void Wait(BotMind& bot, const BotStep&) { bot.hands.LetGo(); }
    static void Tap(BotMind& bot, const BotStep& step) { bot.TapButtonOf(step); }
};

} // namespace bd
