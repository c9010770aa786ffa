#include "bot/RegisterPlay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>

#include "base/Denominations.h"
#include "base/UiNames.h"
#include "bot/BotMind.h"

namespace bd {
namespace {

// A number read off the screen, in cents.
int ShownCents(double amount) { return static_cast<int>(std::lround(amount * 100.0)); }

} // namespace

// The register's steps: what its screens show and what the bot does about it.
struct RegisterSteps {
    // The register's view is on: its BACK button shows (a keypad may lie over it).
    static bool AtRegister(BotMind& bot, const BotStep&) { return bot.screen.Shown(UiNames::ExitCashRegister) != nullptr; }
    // The card or the note the next customer holds out, where the view shows it.
    static std::optional<ScreenView::Drawn> Payment(const BotMind& bot)
    {
        std::optional<ScreenView::Drawn> held = bot.screen.DrawnInView(UiNames::HeldCard);
        return held ? held : bot.screen.DrawnInView(UiNames::HeldCash);
    }
    static bool PaymentHeldOut(BotMind& bot, const BotStep& step) { return AtRegister(bot, step) && Payment(bot); }
    // Nobody is left to pay: the count of those waiting is gone from the screen.
    static bool RegisterEmpty(BotMind& bot, const BotStep&)
    {
        return bot.screen.Number(UiNames::QueuePanel, UiNames::QueueCount).value_or(0.0) < 1.0 &&
               bot.screen.Tappable(UiNames::ExitCashRegister) != nullptr;
    }

    static void TapThePayment(BotMind& bot, const BotStep&)
    {
        if (const std::optional<ScreenView::Drawn> held = Payment(bot); held && bot.ReadyToTap(kRetapAfter)) {
            bot.hands.Tap(held->at);
        }
    }

    // Reads the change on the register's screen and counts it out, largest note first;
    // OK once the counted amount matches, UNDO when it went over.
    static void CountTheChange(BotMind& bot, const BotStep&)
    {
        const auto change = bot.screen.Number(UiNames::CashScreen, UiNames::CashReturn);
        const auto counted = bot.screen.Number(UiNames::CashScreen, UiNames::CashGiving);
        if (!change || !bot.ReadyToTap(kNextKeyAfter)) {
            return;
        }
        const int left = ShownCents(*change) - ShownCents(counted.value_or(0.0));
        if (left == 0) {
            bot.TapButton(UiNames::CashOk);
        } else if (left < 0) {
            bot.TapButton(UiNames::CashUndo);
        } else {
            auto note = std::find_if(kDenominations.begin(), kDenominations.end(),
                                     [left](const Denomination& n) { return n.cents <= left; });
            // Now and then (as the seed has it) the first note is one too large; the
            // next look at the screen sees too much counted and undoes it.
            const int change_ = ShownCents(*change);
            if (ShownCents(counted.value_or(0.0)) == 0 && bot.till.slipDecidedFor != change_) {
                bot.till.slipDecidedFor = change_;
                if (note != kDenominations.begin() && bot.Decide(BotChoice::WrongNote)) {
                    --note;
                }
            }
            bot.TapButton(note->buttonName);
        }
    }

    // Reads the amount due on the terminal and types it; OK once the display shows it.
    static void TypeTheAmount(BotMind& bot, const BotStep&)
    {
        const auto due = bot.screen.Number(UiNames::CardScreen, UiNames::CardScreenText);
        if (!due || !bot.ReadyToTap(kNextKeyAfter)) {
            return;
        }
        // The shortest way to key it: 12.00 as "12", 12.50 as "12.5".
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", *due);
        std::string_view wanted = text;
        while (wanted.back() == '0') {
            wanted.remove_suffix(1);
        }
        if (wanted.back() == '.') {
            wanted.remove_suffix(1);
        }
        // The display shows what was keyed followed by " $" ("0$" before the first key).
        const std::string* display = bot.screen.Label(UiNames::CardScreen, UiNames::CardText);
        std::string_view typed = display != nullptr ? std::string_view(*display) : std::string_view{};
        while (!typed.empty() && (typed.back() == '$' || typed.back() == ' ')) {
            typed.remove_suffix(1);
        }
        if (typed == "0" && wanted != "0") {
            typed = {};
        }
        if (typed == wanted) {
            bot.TapButton(UiNames::CardOk);
        } else if (wanted.starts_with(typed)) {
            const char key[] = {'K', 'e', 'y', wanted[typed.size()]};
            bot.TapButton(std::string_view(key, sizeof key));
        } else {
            bot.TapButton("Key<");
        }
    }};

namespace {

using Acts = RegisterSteps;
using Common = CommonSteps;

// The keypads first (their screens lie over the payment), then the payment held out,
// then the way out once nobody is left.
constexpr auto kSteps = std::to_array<BotStep>({
    {"count out the change", "the change on the register's screen", "", UiNames::CashOk, Common::ButtonShown,
     Acts::CountTheChange},
    {"type the amount", "the amount on the card terminal", "", UiNames::CardOk, Common::ButtonShown, Acts::TypeTheAmount},
    {"tap the payment", "the customer's card or cash", "", "", Acts::PaymentHeldOut, Acts::TapThePayment},
    {"leave the register", "the BACK button", "", UiNames::ExitCashRegister, Acts::RegisterEmpty, Common::Tap},
    {"wait at the register", "a customer holding out card or cash", "", "", Acts::AtRegister, Common::Wait},
});

} // namespace

std::span<const BotStep> RegisterPlay::Steps() { return kSteps; }

} // namespace bd
