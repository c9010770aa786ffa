#include "bot/BotMind.h"

#include <algorithm>

#include "bot/BotEyes.h"
#include "platform/engine/Time.h"

namespace bd {
namespace {

// A button that does not answer this many taps is left alone this long.
constexpr int kTapsBeforeLookingElsewhere = 3;
constexpr double kLookElsewhereSeconds = 10.0;

} // namespace

BotMind::BotMind(std::uint64_t seed, const BotChances& chances_) : chances(chances_), choices(seed)
{
    for (std::size_t kind = 0; kind < decisions.size(); ++kind) {
        std::seed_seq stream{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32),
                             static_cast<std::uint32_t>(kind)};
        decisions[kind].seed(stream);
    }
}

bool BotMind::Decide(BotChoice choice)
{
    static constexpr std::array<double BotChances::*, kChoiceKinds> kChanceOf{
        &BotChances::wrongNote, &BotChances::settings,  &BotChances::wrongPaint,   &BotChances::skip,
        &BotChances::buy,       &BotChances::cashOffer, &BotChances::declineOffer, &BotChances::doubleCash};
    const auto kind = static_cast<std::size_t>(choice);
    const double chance = std::clamp(chances.*kChanceOf[kind], 0.0, 1.0);
    return std::bernoulli_distribution(chance)(decisions[kind]);
}

int BotMind::Pick(BotChoice choice, int count)
{
    return std::uniform_int_distribution<int>(0, count - 1)(decisions[static_cast<std::size_t>(choice)]);
}

void BotMind::MarkProgress() { lastProgress = Time::unscaledTimeAsDouble(); }

bool BotMind::ReadyToTap(double wait)
{
    const double time = Time::unscaledTimeAsDouble();
    if (time < nextTapAt) {
        return false;
    }
    nextTapAt = time + wait;
    return true;
}

bool BotMind::TapButtonOf(const BotStep& of)
{
    hands.Stick({});
    if (!ReadyToTap(kRetapAfter)) {
        return false;
    }
    // A button that does not answer a few taps lies under something else (a popup over
    // it): the bot leaves it alone for a while and deals with what is on top.
    if (++tapsUnanswered > kTapsBeforeLookingElsewhere) {
        unanswered = &of;
        unansweredUntil = now + kLookElsewhereSeconds;
        tapsUnanswered = 0;
        return false;
    }
    TapButton(of.button);
    return true;
}

bool BotMind::Unanswered(const BotStep& of) const { return &of == unanswered && now < unansweredUntil; }

void BotMind::TapButton(std::string_view name)
{
    if (const ScreenView::ShownButton* button = screen.Tappable(name)) {
        hands.Tap(button->centre());
    }
}

bool CommonSteps::PlayerShown(BotMind&, const BotStep&) { return BotEyes::Player() != nullptr; }

} // namespace bd
