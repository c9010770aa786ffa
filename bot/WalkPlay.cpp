#include "bot/WalkPlay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>

#include "base/UiNames.h"
#include "bot/BotEyes.h"
#include "bot/BotMind.h"
#include "game/customers/AICharacterControl.h"
#include "game/register/CashRegisterHandler.h"
#include "platform/engine/GameObject.h"
#include "platform/kits/firstperson/FirstPersonController.h"
#include "platform/math/Mathf.h"

namespace bd {
namespace {

// A walk counts as progress each time it comes this much nearer its target.
constexpr float kWalkProgress = 0.25f;
// The stick eases off within this distance of a target, down to this much of a push.
constexpr float kSlowWithin = 0.6f;
constexpr float kSlowestPush = 0.35f;
// A corner of the way counts as passed this near.
constexpr float kCornerReach = 0.3f;
// A walk that has not come this much nearer for this long is held up (a customer or
// something else in the way, pushing back); a walk that may end near its target ends
// there for a while (picking from a little further off), else the bot backs off to the
// side for a moment and walks on from there.
constexpr float kNearerLately = 0.05f;
constexpr double kHeldUpSeconds = 3.0;
constexpr double kTryFromHereSeconds = 3.0;
constexpr double kAsideSeconds = 0.8;
constexpr float kAsideBack = 0.5f;       // how much it backs off for each metre aside
constexpr float kAsideGotNowhere = 0.3f; // a step aside that moved less went into something
constexpr float kNearCustomer = 2.0f;    // a customer this near is what stands in the way
// Looking: screen pixels of the look finger per degree of turn (the kit turns about
// 0.15 degree a pixel; a little less is steadier), and the most it moves in one frame.
constexpr float kPixelsPerDegree = 5.0f;
constexpr float kMostPixelsPerFrame = 40.0f;
constexpr float kWalkPitch = 8.0f; // degrees down: the floor ahead and the room in view
constexpr float kLookedEnough = 0.75f;

// The room's markers (see scenes/room/ShopRoom.h) the bot walks by.
constexpr std::string_view kDoorMarker = "Door";
constexpr std::string_view kRegisterZone = "Trigger_RegisterZone";
// The virtual button the REGISTER button presses.
constexpr std::string_view kRegisterButton = "CashRegister";
// Just inside the door, within its trigger: where the shop's door notices the player.
constexpr float kInsideDoor = 0.9f;
constexpr float kReach = 0.3f;
// Where the bot stands to pick a seated customer: this far in front of them, looking
// at their chest, well within the 3 m a customer can be picked from; held up on the way,
// it picks from as far as this from that place.
constexpr float kPickFrom = 1.5f;
constexpr float kPickFromHere = 1.0f;
constexpr float kSeatedChest = 0.95f;
// While a picked customer walks to the chair, the bot waits this far in front of it,
// outside the chair's trigger, and this far to the side, and steps in once the
// customer sits.
constexpr float kWaitBeforeSeat = 1.6f;
constexpr float kWaitAside = 1.2f;

float Flat(Vector3 a, Vector3 b) { return Vector3::Distance({a.x, 0.0f, a.z}, {b.x, 0.0f, b.z}); }

// The stick's axes that walk the player along the flat unit `direction`: the stick is in
// the player's own frame, forward where it faces, right +x turned by the same yaw.
Vector2 StickAlong(const FirstPersonController& player, Vector3 direction)
{
    const float yaw = player.yaw() * Mathf::Deg2Rad;
    const Vector3 forward{std::sin(yaw), 0.0f, std::cos(yaw)};
    const Vector3 right{std::cos(yaw), 0.0f, -std::sin(yaw)};
    return {Vector3::Dot(direction, right), Vector3::Dot(direction, forward)};
}

// A customer sitting on a waiting sofa, ready to be picked.
bool Waiting(const AICharacterControl& customer) { return customer.stage == VisitStage::OnSofa; }

} // namespace

// The walking steps: when each fits and what the bot does on its feet.
struct WalkSteps {
    static bool NotInsideYet(BotMind& bot, const BotStep&) { return !bot.walk.enteredShop && BotEyes::Player(); }
    // The HUD counts customers waiting to pay at the register.
    static bool SomeoneQueues(BotMind& bot, const BotStep&)
    {
        return BotEyes::Player() && bot.screen.Number(UiNames::QueuePanel, UiNames::QueueCount).value_or(0.0) >= 1.0;
    }
    static bool RegisterButtonShown(BotMind& bot, const BotStep& step)
    {
        return bot.screen.UiShows(UiNames::EnterCashRegister) && SomeoneQueues(bot, step);
    }
    static bool PickedWalksToChair(BotMind& bot, const BotStep&)
    {
        return BotEyes::Player() && bot.walk.picked != nullptr && bot.walk.picked->seatIndex >= 0 && bot.walk.picked->stage != VisitStage::OnSofa &&
               bot.walk.picked->gameObject().activeInHierarchy();
    }
    // The picked customer has vanished into the chair model: the chair is taken.
    static bool PickedSitsInChair(BotMind& bot, const BotStep&)
    {
        return BotEyes::Player() && bot.walk.picked != nullptr && bot.walk.picked->seatIndex >= 0 &&
               !bot.walk.picked->gameObject().activeInHierarchy();
    }
    static bool SomeoneWaits(BotMind& bot, const BotStep&)
    {
        if (!BotEyes::Player()) {
            return false;
        }
        BotEyes::Customers(bot.walk.customers);
        return std::any_of(bot.walk.customers.begin(), bot.walk.customers.end(), [](const AICharacterControl* c) { return Waiting(*c); });
    }


    static void WalkInThroughTheDoor(BotMind& bot, const BotStep&)
    {
        const Transform* door = BotEyes::Find(kDoorMarker);
        if (door == nullptr) {
            bot.hands.LetGo();
            return;
        }
        if (bot.walk.WalkTo(bot, door->position() + door->forward() * kInsideDoor, kReach)) {
            bot.walk.enteredShop = true;
            bot.MarkProgress();
        }
    }

    // Walks up to a seated customer (the seed picks which), looks at them and, once the
    // Interact button shows, presses it.
    static void PickSeatedCustomer(BotMind& bot, const BotStep&)
    {
        if (bot.walk.picked == nullptr || !Waiting(*bot.walk.picked) || !bot.walk.picked->gameObject().activeInHierarchy()) {
            const auto waiting = std::count_if(bot.walk.customers.begin(), bot.walk.customers.end(),
                                               [](const AICharacterControl* c) { return Waiting(*c); });
            auto nth = std::uniform_int_distribution<std::ptrdiff_t>(0, waiting - 1)(bot.choices);
            for (AICharacterControl* customer : bot.walk.customers) {
                if (Waiting(*customer) && nth-- == 0) {
                    bot.walk.picked = customer;
                    break;
                }
            }
            bot.MarkProgress();
        }
        const Transform& seated = bot.walk.picked->transform();
        if (!bot.walk.WalkTo(bot, seated.position() + seated.forward() * kPickFrom, kReach, kPickFromHere)) {
            return;
        }
        const bool facing = bot.walk.FaceTowards(bot, seated.position() + Vector3{0.0f, kSeatedChest, 0.0f}, true);
        if (facing && bot.screen.UiShows(UiNames::InteractButton) && bot.ReadyToTap(kRetapAfter)) {
            bot.hands.PressButton("Interact");
        }
    }

    // The picked customer walks to its chair: wait before the chair, out of its way and
    // outside the chair's trigger; once it sits, step up to the chair's place.
    static void FollowToTheChair(BotMind& bot, const BotStep&) { bot.walk.WalkToChair(bot, false); }
    static void StepUpToTheChair(BotMind& bot, const BotStep&) { bot.walk.WalkToChair(bot, true); }

    static void WalkToTheRegister(BotMind& bot, const BotStep&)
    {
        if (const Transform* zone = BotEyes::Find(kRegisterZone)) {
            const Vector3 at = zone->position();
            if (bot.walk.WalkTo(bot, {at.x, 0.0f, at.z}, kReach)) {
                bot.hands.Stick({});
            }
        }
    }

    static void EnterTheRegister(BotMind& bot, const BotStep&)
    {
        bot.hands.Stick({});
        if (bot.ReadyToTap(kRetapAfter)) {
            bot.hands.PressButton(kRegisterButton);
        }
    }

};

namespace {

using Acts = WalkSteps;

// Inside first; then the register when someone queues there (the chair's customer is
// groomed first, the register waits for the bot), then the chair, then the sofa.
constexpr auto kSteps = std::to_array<BotStep>({
    {"walk in through the door", "the shop door", "", "", Acts::NotInsideYet, Acts::WalkInThroughTheDoor},
    {"enter the register", "the REGISTER button", "", "", Acts::RegisterButtonShown, Acts::EnterTheRegister},
    {"walk to the register", "the register zone behind the counter", "", "", Acts::SomeoneQueues, Acts::WalkToTheRegister},
    {"step up to the chair", "the close-up working view at the chair", "", "", Acts::PickedSitsInChair,
     Acts::StepUpToTheChair},
    {"follow the customer to the chair", "the customer sitting down in the barber chair", "", "",
     Acts::PickedWalksToChair, Acts::FollowToTheChair},
    {"pick a seated customer", "the USE button while looking at a seated customer", "", "", Acts::SomeoneWaits,
     Acts::PickSeatedCustomer},
});

} // namespace

std::span<const BotStep> WalkPlay::Steps() { return kSteps; }

WalkPlay::WalkPlay() { customers.reserve(64); }

void WalkPlay::Reset()
{
    enteredShop = false;
    picked = nullptr;
}

void WalkPlay::Look()
{
    if (const CashRegisterHandler* counter = BotEyes::Register(); picked != nullptr && counter != nullptr) {
        const auto& queue = counter->CharactersInRegister;
        if (picked->goingOut() || std::find(queue.begin(), queue.end(), picked) != queue.end()) {
            picked = nullptr;
        }
    }
}

void WalkPlay::NewStep()
{
    way_.clear();
    walkResumes_ = false;
    waitSide_ = 0.0f;
}

bool WalkPlay::WalkTo(BotMind& bot, Vector3 target, float reach, float reachOnceStuck)
{
    FirstPersonController* player = BotEyes::Player();
    if (player == nullptr) {
        return false;
    }
    const Vector3 at = player->transform().position();
    const bool newWalk = way_.empty() ? !walkResumes_ : Flat(walkTarget_, target) > kCornerReach;
    if (newWalk) {
        asideUntil_ = 0.0;
        asideSide_ = 0.0f;
        walkResumes_ = false;
    }
    if (bot.now < asideUntil_) {
        bot.hands.Stick(StickAlong(*player, asideWay_));
        return false;
    }
    if (way_.empty() || newWalk) {
        walkTarget_ = target;
        BotEyes::WayOverTheFloor(at, target, wayFound_, way_);
        if (way_.empty() || Flat(way_.back(), target) > kCornerReach) {
            way_.push_back(target); // off the walkable floor (a chair's place): the last bit straight
        }
        wayIndex_ = 0;
        // Walking on after a step aside is the same walk: only coming nearer than it
        // ever came is progress, so stepping aside in vain still ends in the stuck report.
        if (walkResumes_) {
            asideGotNowhere_ = Flat(at, asideFrom_) < kAsideGotNowhere;
        } else {
            bestRemaining_ = std::numeric_limits<float>::infinity();
        }
        walkResumes_ = false;
        nearestLately_ = std::numeric_limits<float>::infinity();
        nearerAt_ = bot.now;
    }
    while (wayIndex_ + 1 < way_.size() && Flat(at, way_[wayIndex_]) < kCornerReach) {
        ++wayIndex_;
    }
    float remaining = Flat(at, way_[wayIndex_]);
    for (std::size_t i = wayIndex_ + 1; i < way_.size(); ++i) {
        remaining += Flat(way_[i - 1], way_[i]);
    }
    if (remaining < bestRemaining_ - kWalkProgress || bestRemaining_ == std::numeric_limits<float>::infinity()) {
        bestRemaining_ = remaining;
        bot.MarkProgress();
    }
    if (remaining < nearestLately_ - kNearerLately) {
        nearestLately_ = remaining;
        nearerAt_ = bot.now;
    }
    const float left = Flat(at, target);
    if (left <= reach) {
        nearerAt_ = bot.now; // standing there is not being held up
        bot.hands.Stick({});
        return true;
    }
    const double heldUp = bot.now - nearerAt_;
    const bool nearEnough = left <= reachOnceStuck;
    if (nearEnough && heldUp > kHeldUpSeconds && heldUp <= kHeldUpSeconds + kTryFromHereSeconds) {
        bot.hands.Stick({});
        return true;
    }
    const Vector3 corner = way_[wayIndex_];
    if (heldUp > kHeldUpSeconds + (nearEnough ? kTryFromHereSeconds : 0.0)) {
        StartSteppingAside(bot, at, corner - at);
        return false;
    }
    FaceTowards(bot, corner, false);
    Vector3 way = corner - at;
    way.y = 0.0f;
    const float distance = std::max(way.magnitude(), 1e-4f);
    const float push = std::clamp(remaining / kSlowWithin, kSlowestPush, 1.0f);
    bot.hands.Stick(StickAlong(*player, way / distance) * push);
    return false;
}

void WalkPlay::StartSteppingAside(BotMind& bot, Vector3 at, Vector3 ahead)
{
    const FirstPersonController* player = BotEyes::Player();
    ahead.y = 0.0f;
    if (ahead.magnitude() < 1e-3f) {
        const float yaw = player->yaw() * Mathf::Deg2Rad;
        ahead = {std::sin(yaw), 0.0f, std::cos(yaw)};
    }
    const Vector3 forward = ahead.normalized();
    const Vector3 right{forward.z, 0.0f, -forward.x};
    // A customer on the way (not one seated on a sofa) is what is in the way: away from them.
    float side = 0.0f;
    float nearest = kNearCustomer;
    BotEyes::Customers(customers);
    for (const AICharacterControl* customer : customers) {
        const Vector3 there = customer->transform().position();
        if (!Waiting(*customer) && Flat(there, at) < nearest) {
            nearest = Flat(there, at);
            side = Vector3::Dot(there - at, right) > 0.0f ? -1.0f : 1.0f;
        }
    }
    if (side == 0.0f) {
        side = asideSide_ == 0.0f ? 1.0f : (asideGotNowhere_ ? -asideSide_ : asideSide_);
    }
    asideSide_ = side;
    asideWay_ = (right * side - forward * kAsideBack).normalized();
    asideFrom_ = at;
    asideUntil_ = bot.now + kAsideSeconds;
    way_.clear();
    walkResumes_ = true;
    bot.hands.Stick(StickAlong(*player, asideWay_));
}

bool WalkPlay::FaceTowards(BotMind& bot, Vector3 point, bool pitchAtIt)
{
    const FirstPersonController* player = BotEyes::Player();
    if (player == nullptr) {
        return false;
    }
    const Vector3 eye = player->head != nullptr ? player->head->position() : player->transform().position();
    const Vector3 way = point - eye;
    const float wantedYaw = std::atan2(way.x, way.z) * Mathf::Rad2Deg;
    const float across = std::sqrt(way.x * way.x + way.z * way.z);
    const float wantedPitch = pitchAtIt ? std::atan2(-way.y, across) * Mathf::Rad2Deg : kWalkPitch;
    const float yawError = Mathf::DeltaAngle(player->yaw(), wantedYaw);
    const float pitchError = wantedPitch - player->pitch();
    if (std::abs(yawError) < kLookedEnough && std::abs(pitchError) < kLookedEnough) {
        return true;
    }
    // Dragging right turns right; dragging up looks up (a smaller pitch).
    const auto pixels = [](float degrees) {
        return std::clamp(degrees * kPixelsPerDegree, -kMostPixelsPerFrame, kMostPixelsPerFrame);
    };
    bot.hands.DragLook({pixels(yawError), pixels(-pitchError)});
    return false;
}

void WalkPlay::WalkToChair(BotMind& bot, bool stepUp)
{
    char name[32];
    std::snprintf(name, sizeof name, "SeatPlace%d", picked->seatIndex);
    const Transform* place = BotEyes::Find(name);
    if (place == nullptr) {
        bot.hands.LetGo();
        return;
    }
    // Off to the side the customer does not come from, out of their way to the chair.
    if (waitSide_ == 0.0f) {
        waitSide_ = Vector3::Dot(picked->transform().position() - place->position(), place->right()) > 0.0f ? -1.0f : 1.0f;
    }
    const Vector3 before =
        place->position() - place->forward() * kWaitBeforeSeat + place->right() * (waitSide_ * kWaitAside);
    if (WalkTo(bot, stepUp ? place->position() : before, kReach)) {
        FaceTowards(bot, place->position() + place->forward(), false);
    }
}

} // namespace bd
