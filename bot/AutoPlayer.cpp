#include "bot/AutoPlayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

#include "bot/BotEyes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/kits/firstperson/FirstPersonController.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Button.h"
#include "scenes/SceneTable.h"

namespace bd {

// One stage of play: what the bot is doing, what it needs to see to go on (both for the
// stuck report), the scene it belongs to (empty: any), the button a tapping stage
// presses, when it fits the screen and what the bot then does.
struct BotStep {
    std::string_view name;
    std::string_view lookingFor;
    std::string_view scene;
    std::string_view button;
    bool (*applies)(const AutoPlayer& bot, const BotStep& step);
    void (*act)(AutoPlayer& bot, const BotStep& step);
};

namespace {

// How a player glances before a tap, and how long before trying a tap again that the
// screen did not answer.
constexpr double kMinReaction = 0.25;
constexpr double kMaxReaction = 0.9;
constexpr double kRetapAfter = 1.0;
// A walk counts as progress each time it comes this much nearer its target.
constexpr float kWalkProgress = 0.25f;
// The stick eases off within this distance of a target, down to this much of a push.
constexpr float kSlowWithin = 0.6f;
constexpr float kSlowestPush = 0.35f;
// Looking: screen pixels of the look finger per degree of turn (the kit turns about
// 0.15 degree a pixel; a little less is steadier), and the most it moves in one frame.
constexpr float kPixelsPerDegree = 5.0f;
constexpr float kMostPixelsPerFrame = 40.0f;
constexpr float kWalkPitch = 8.0f; // degrees down: the floor ahead and the room in view
constexpr float kLookedEnough = 0.75f;

// The room's markers (see scenes/ShopRoom.h) the bot walks by.
constexpr std::string_view kDoorMarker = "Door";
// Just inside the door, within its trigger: where the shop's door notices the player.
constexpr float kInsideDoor = 0.9f;
constexpr float kDoorReach = 0.35f;

} // namespace

// The acts and tests of the step table; they reach the bot's hands and memory.
struct BotStepActs {
    static bool Always(const AutoPlayer&, const BotStep&) { return true; }
    static bool AdOnScreen(const AutoPlayer&, const BotStep&) { return BotEyes::Covered(); }
    static bool ButtonShown(const AutoPlayer&, const BotStep& step) { return BotEyes::ShownButton(step.button) != nullptr; }
    static bool NotInsideYet(const AutoPlayer& bot, const BotStep&) { return !bot.enteredShop_ && BotEyes::Player(); }
    static bool PlayerShown(const AutoPlayer&, const BotStep&) { return BotEyes::Player() != nullptr; }

    static void Wait(AutoPlayer& bot, const BotStep&) { bot.hands_.LetGo(); }
    static void Tap(AutoPlayer& bot, const BotStep& step) { bot.TapButtonOf(step); }

    static void FinishDay(AutoPlayer& bot, const BotStep& step)
    {
        if (!bot.dayCounted_) {
            bot.dayCounted_ = true;
            bot.ReadDayEnd();
            if (bot.options_.days && bot.daysFinished_ >= *bot.options_.days) {
                bot.done_ = true;
                return;
            }
        }
        bot.TapButtonOf(step);
    }

    static void WalkInThroughTheDoor(AutoPlayer& bot, const BotStep&)
    {
        const Transform* door = BotEyes::Find(kDoorMarker);
        if (door == nullptr) {
            bot.hands_.LetGo();
            return;
        }
        if (bot.WalkTo(door->position() + door->forward() * kInsideDoor, kDoorReach)) {
            bot.enteredShop_ = true;
            bot.MarkProgress();
        }
    }

    // Until customers sit on the sofas there is nothing to pick: the bot stands by,
    // facing into the room, and the watchdog says so if nobody comes.
    static void LookForCustomer(AutoPlayer& bot, const BotStep&) { bot.hands_.Stick({}); }
};

namespace {

using Acts = BotStepActs;

// First fit wins: what covers the screen, then popups and their buttons, then the walk
// through the day, then waiting for the next screen.
constexpr std::array<BotStep, 8> kSteps{{
    {"wait for the ad to close", "the game behind the full-screen ad", "", "", Acts::AdOnScreen, Acts::Wait},
    {"accept the ads consent", "the ACCEPT button", SceneTable::MainMenu.name, "PolicyButton", Acts::ButtonShown,
     Acts::Tap},
    {"leave the menu", "the PLAY button", SceneTable::MainMenu.name, "PlayBtn", Acts::ButtonShown, Acts::Tap},
    {"close today's goal", "the LET'S GO! button", "", "ObjectiveCloseBtn", Acts::ButtonShown,
     Acts::Tap},
    {"finish the day", "the NEXT DAY button", "", "NextDayBtn", Acts::ButtonShown, Acts::FinishDay},
    {"walk in through the door", "the shop door", "", "", Acts::NotInsideYet,
     Acts::WalkInThroughTheDoor},
    {"pick a seated customer", "a customer seated on a waiting sofa", "", "", Acts::PlayerShown,
     Acts::LookForCustomer},
    {"wait for the next screen", "the main menu or the shop", "", "", Acts::Always, Acts::Wait},
}};

std::string Plural(int count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

} // namespace

AutoPlayer::AutoPlayer(const Options& options) : options_(options), choices_(options.seed) {}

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

std::string_view AutoPlayer::stepName() const { return step_ != nullptr ? step_->name : std::string_view{}; }

void AutoPlayer::Tick()
{
    if (done_ || stuck()) {
        hands_.LetGo();
        return;
    }
    const double now = Time::unscaledTimeAsDouble();
    if (BotEyes::SceneName() != scene_) {
        scene_ = BotEyes::SceneName();
        enteredShop_ = false;
        dayCounted_ = false;
        MarkProgress();
    }
    const BotStep* fits = nullptr;
    for (const BotStep& step : kSteps) {
        if ((step.scene.empty() || step.scene == scene_) && step.applies(*this, step)) {
            fits = &step;
            break;
        }
    }
    if (fits != step_) {
        step_ = fits;
        stepSince_ = now;
        nextTapAt_ = now + std::uniform_real_distribution<double>(kMinReaction, kMaxReaction)(choices_);
        bestDistance_ = std::numeric_limits<float>::infinity();
        hands_.LetGo();
        MarkProgress();
    }
    step_->act(*this, *step_);
    WatchProgress();
}

void AutoPlayer::MarkProgress() { lastProgress_ = Time::unscaledTimeAsDouble(); }

void AutoPlayer::WatchProgress()
{
    const double now = Time::unscaledTimeAsDouble();
    if (now - lastProgress_ < options_.patience || done_) {
        return;
    }
    char since[64];
    std::snprintf(since, sizeof since, "%g s of game time (at %.1f s)", options_.patience, now);
    stuckReport_ = "stuck in scene '" + scene_ + "' at step '" + std::string(step_->name) + "', looking for " +
                   std::string(step_->lookingFor) + "; nothing moved on for " + since;
    hands_.LetGo();
}

void AutoPlayer::TapButtonOf(const BotStep& step)
{
    const double now = Time::unscaledTimeAsDouble();
    if (now < nextTapAt_) {
        return;
    }
    if (Button* button = BotEyes::ShownButton(step.button)) {
        hands_.Tap(BotEyes::ScreenPlace(*button));
    }
    nextTapAt_ = now + kRetapAfter;
}

bool AutoPlayer::WalkTo(Vector3 target, float reach)
{
    FirstPersonController* player = BotEyes::Player();
    if (player == nullptr) {
        return false;
    }
    const Vector3 at = player->transform().position();
    Vector3 way = target - at;
    way.y = 0.0f;
    const float distance = way.magnitude();
    if (distance < bestDistance_ - kWalkProgress || bestDistance_ == std::numeric_limits<float>::infinity()) {
        bestDistance_ = distance;
        MarkProgress();
    }
    if (distance <= reach) {
        hands_.Stick({});
        return true;
    }
    FaceTowards(target);
    // The stick is in the player's own frame: forward is where it faces, right is +x
    // turned by the same yaw.
    const float yaw = player->yaw() * Mathf::Deg2Rad;
    const Vector3 forward{std::sin(yaw), 0.0f, std::cos(yaw)};
    const Vector3 right{std::cos(yaw), 0.0f, -std::sin(yaw)};
    const Vector3 direction = way / distance;
    const float push = std::clamp(distance / kSlowWithin, kSlowestPush, 1.0f);
    hands_.Stick(Vector2{Vector3::Dot(direction, right), Vector3::Dot(direction, forward)} * push);
    return false;
}

void AutoPlayer::FaceTowards(Vector3 point)
{
    const FirstPersonController* player = BotEyes::Player();
    if (player == nullptr) {
        return;
    }
    const Vector3 way = point - player->transform().position();
    const float wantedYaw = std::atan2(way.x, way.z) * Mathf::Rad2Deg;
    const float yawError = Mathf::DeltaAngle(player->yaw(), wantedYaw);
    const float pitchError = kWalkPitch - player->pitch();
    if (std::abs(yawError) < kLookedEnough && std::abs(pitchError) < kLookedEnough) {
        return;
    }
    // Dragging right turns right; dragging up looks up (a smaller pitch).
    const auto pixels = [](float degrees) {
        return std::clamp(degrees * kPixelsPerDegree, -kMostPixelsPerFrame, kMostPixelsPerFrame);
    };
    hands_.DragLook({pixels(yawError), pixels(-pitchError)});
}

void AutoPlayer::ReadDayEnd()
{
    ++daysFinished_;
    customersServed_ += static_cast<int>(BotEyes::LabelNumber("CustomersRow", "Amount").value_or(0.0));
    cashEarned_ += BotEyes::LabelNumber("EarnedRow", "Amount").value_or(0.0);
    MarkProgress();
}

std::string AutoPlayer::Summary(double wallSeconds) const
{
    char line[256];
    std::snprintf(line, sizeof line, "autoplay: %s, %s served, %.2f $ earned, %.1f s game time, %.1f s wall time",
                  Plural(daysFinished_, "day", "days").c_str(),
                  Plural(customersServed_, "customer", "customers").c_str(), cashEarned_,
                  Time::unscaledTimeAsDouble(), wallSeconds);
    return line;
}

} // namespace bd
