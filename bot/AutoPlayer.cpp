#include "bot/AutoPlayer.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>

#include "base/UiNames.h"
#include "bot/BotEyes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"

namespace bd {
namespace {

// How long a player glances before the first tap of a new step.
constexpr double kMinReaction = 0.25;
constexpr double kMaxReaction = 0.9;

// One thing a player does in the game and its steps, first fit first.
struct BotActivity {
    std::string_view name;
    std::span<const BotStep> (*steps)();
};

// First fit wins, in this order: what covers the screen and the menu; the skip's popup
// (it lies over the message that its video did not come); the popups of the day (the
// ad answers lie over the day's end, the day's end over the guide's last words); the
// register and the chair's close-up; the walk through the shop.
constexpr auto kActivities = std::to_array<BotActivity>({
    {"the menus", &PopupPlay::MenuSteps},
    {"the skip's popup", &GroomPlay::SkipPopupSteps},
    {"the day's popups", &PopupPlay::Steps},
    {"the register", &RegisterPlay::Steps},
    {"the close-up at a chair", &GroomPlay::Steps},
    {"walking in the shop", &WalkPlay::Steps},
});
// When nothing else fits.
constexpr BotStep kWaitForCustomers{"wait for a customer", "a customer seated on a waiting sofa", "", "",
                                    CommonSteps::PlayerShown, PopupPlay::WaitForCustomers};
constexpr BotStep kWaitForScreen{"wait for the next screen", "the main menu or the shop", "", "", CommonSteps::Always,
                                 CommonSteps::Wait};

// The room's markers the bot walks by, sorted, for its one look at the room a frame.
// Sorted, as a look wants them.
constexpr std::array<std::string_view, 10> kWatchedObjects{{"Door", "SeatPlace0", "SeatPlace1", "SofaA_Point0", "SofaA_Point1",
                                                            "SofaA_Point2", "SofaB_Point0", "SofaB_Point1", "SofaB_Point2",
                                                            "Trigger_RegisterZone"}};
static_assert(kWatchedObjects.size() <= BotEyes::kMostWatched);

std::string Plural(int count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

} // namespace

AutoPlayer::AutoPlayer(const Options& options) : options_(options), mind_(options.seed, options.chances)
{
    mind_.daysWanted = options.days;
    // Room for every step, so that a busy day grows nothing while it is played.
    std::size_t steps = 2;
    for (const BotActivity& activity : kActivities) {
        steps += activity.steps().size();
    }
    stepsSeen_.reserve(steps);
}

AutoPlayer::~AutoPlayer() { Detach(); }

void AutoPlayer::Attach(Engine& engine)
{
    Detach();
    Input::Install(engine);
    feederId_ = Input::AddFeeder([this] { Tick(); });
}

void AutoPlayer::Detach()
{
    if (feederId_ != 0) {
        Input::RemoveFeeder(feederId_);
        feederId_ = 0;
    }
}

std::string_view AutoPlayer::stepName() const { return mind_.step != nullptr ? mind_.step->name : std::string_view{}; }

void AutoPlayer::LookAround()
{
    BotMind& bot = mind_;
    if (BotEyes::SceneName() != scene_) {
        scene_ = BotEyes::SceneName();
        bot.walk.Reset();
        bot.popups.Reset();
        bot.groom.Reset();
        stepsSeen_.clear();
        bot.MarkProgress();
    }
    // What the HUD showed last, while it showed: the close-up and the register hide it.
    if (const std::optional<double> cash = bot.screen.Number(UiNames::CashPanel, UiNames::CashText)) {
        bot.cashSeen = *cash;
        bot.regularDay = bot.screen.UiShows(UiNames::DayPopup);
    }
    // A customer in the chair: the grooming starts from nothing.
    const bool working = GroomPlay::CloseUpOpen(bot.screen);
    if (working && !wasWorking_) {
        bot.groom.Start(bot.now, bot.cashSeen);
    }
    wasWorking_ = working;
    bot.walk.Look(bot);
}

const BotStep* AutoPlayer::PickStep() const
{
    BotMind& bot = const_cast<BotMind&>(mind_); // the tests of a step may make the choices it waits on
    for (const BotActivity& activity : kActivities) {
        for (const BotStep& step : activity.steps()) {
            if ((step.scene.empty() || step.scene == scene_) && !bot.Unanswered(step) && step.applies(bot, step)) {
                return &step;
            }
        }
    }
    return CommonSteps::PlayerShown(bot, kWaitForCustomers) ? &kWaitForCustomers : &kWaitForScreen;
}

void AutoPlayer::Tick()
{
    BotMind& bot = mind_;
    if (bot.done || stuck()) {
        bot.hands.LetGo();
        return;
    }
    bot.now = Time::unscaledTimeAsDouble();
    BotEyes::Look(kWatchedObjects.data(), kWatchedObjects.size());
    struct LookEnds {
        ~LookEnds() { BotEyes::Forget(); }
    } lookEnds;
    bot.screen.Build();
    LookAround();
    const BotStep* fits = PickStep();
    if (fits != bot.step) {
        bot.step = fits;
        bot.tapsUnanswered = 0;
        bot.nextTapAt = bot.now + std::uniform_real_distribution<double>(kMinReaction, kMaxReaction)(bot.choices);
        bot.walk.NewStep();
        bot.hands.LetGo();
        // Going round the same steps again is no progress; a step new to this scene is.
        if (std::find(stepsSeen_.begin(), stepsSeen_.end(), fits) == stepsSeen_.end()) {
            stepsSeen_.push_back(fits);
            bot.MarkProgress();
        }
    }
    bot.step->act(bot, *bot.step);
    WatchScreen();
    WatchProgress();
}

void AutoPlayer::WatchScreen()
{
    // The labels that move on as the day does: the cash, the guide's line, what the
    // register has counted or keyed.
    constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kWatched{{
        {UiNames::CashPanel, UiNames::CashText}, {UiNames::DialogueHolder, UiNames::DialogueTask}, {UiNames::CashScreen, UiNames::CashGiving}, {UiNames::CardScreen, UiNames::CardText}}};
    for (std::size_t i = 0; i < kWatched.size(); ++i) {
        const std::string* shown = mind_.screen.Label(kWatched[i].first, kWatched[i].second);
        const std::string_view text = shown != nullptr ? std::string_view(*shown) : std::string_view{};
        if (text != watchedLabels_[i]) {
            watchedLabels_[i] = text; // reuses the string's room unless the label grew
            mind_.MarkProgress();
        }
    }
}

void AutoPlayer::WatchProgress()
{
    const double now = Time::unscaledTimeAsDouble();
    if (now - mind_.lastProgress < options_.patience || mind_.done) {
        return;
    }
    char since[64];
    std::snprintf(since, sizeof since, "%g s of game time (at %.1f s)", options_.patience, now);
    stuckReport_ = "stuck in scene '" + scene_ + "' at step '" + std::string(mind_.step->name) + "', looking for " +
                   std::string(mind_.step->lookingFor) + "; nothing moved on for " + since;
    // What a player would see to tap, for whoever reads the report.
    std::string shown;
    for (const ScreenView::ShownButton& button : mind_.screen.buttons()) {
        if (button.takesTaps) {
            shown += (shown.empty() ? "" : ", ") + std::string(button.name);
        }
    }
    stuckReport_ += "; buttons on screen: " + (shown.empty() ? std::string("none") : shown);
    mind_.hands.LetGo();
}

std::string AutoPlayer::Summary(double wallSeconds) const
{
    char line[256];
    std::snprintf(line, sizeof line, "autoplay: %s, %s served, %.2f $ earned, %.1f s game time, %.2f s wall time",
                  Plural(mind_.daysFinished, "day", "days").c_str(),
                  Plural(mind_.customersServed, "customer", "customers").c_str(), mind_.cashEarned,
                  Time::unscaledTimeAsDouble(), wallSeconds);
    return line;
}

} // namespace bd
