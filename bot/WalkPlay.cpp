#include "bot/WalkPlay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>

#include "base/UiNames.h"
#include "bot/BotEyes.h"
#include "bot/BotMind.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/Renderer.h"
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

// The sofas' places (see scenes/room/ShopRoom.h) and the barber chairs' places.
constexpr std::array<std::string_view, 6> kSofaPlaces{"SofaA_Point0", "SofaA_Point1", "SofaA_Point2",
                                                      "SofaB_Point0", "SofaB_Point1", "SofaB_Point2"};
constexpr std::array<std::string_view, WalkPlay::kChairs> kSeatPlaces{"SeatPlace0", "SeatPlace1"};
// A customer this near a sofa's place, standing as still as this from one frame to the
// next, sits there; one that has come this far from where it sat when picked got up.
constexpr float kOnSofaPlace = 0.35f;
constexpr float kSitsStill = 0.01f;
constexpr float kGotUp = 0.3f;

// A customer sitting on a waiting sofa, ready to be picked.
bool Waiting(const WalkPlay::SeenCustomer& customer) { return customer.onSofa; }

bool StartsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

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
        return BotEyes::Player() && bot.walk.pickedGotUp && !bot.walk.pickedVanished && bot.walk.Seen(bot.walk.picked) != nullptr;
    }
    // The picked customer has vanished into the chair model: the chair is taken.
    static bool PickedSitsInChair(BotMind& bot, const BotStep&)
    {
        return BotEyes::Player() && bot.walk.picked != nullptr && bot.walk.pickedVanished;
    }
    static bool SomeoneWaits(BotMind& bot, const BotStep&)
    {
        if (!BotEyes::Player()) {
            return false;
        }
        return std::any_of(bot.walk.customers.begin(), bot.walk.customers.end(), Waiting);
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
        const WalkPlay::SeenCustomer* seated = bot.walk.Seen(bot.walk.picked);
        if (seated == nullptr || Flat(seated->at, bot.walk.pickedFrom) > kOnSofaPlace) {
            const auto waiting = std::count_if(bot.walk.customers.begin(), bot.walk.customers.end(), Waiting);
            auto nth = std::uniform_int_distribution<std::ptrdiff_t>(0, waiting - 1)(bot.choices);
            for (const WalkPlay::SeenCustomer& customer : bot.walk.customers) {
                if (Waiting(customer) && nth-- == 0) {
                    seated = &customer;
                    break;
                }
            }
            bot.walk.picked = seated->root;
            bot.walk.pickedFrom = seated->at;
            bot.walk.pickedGotUp = false;
            bot.walk.pickedVanished = false;
            bot.MarkProgress();
        }
        if (!bot.walk.WalkTo(bot, seated->at + seated->forward * kPickFrom, kReach, kPickFromHere)) {
            return;
        }
        const bool facing = bot.walk.FaceTowards(bot, seated->at + Vector3{0.0f, kSeatedChest, 0.0f}, true);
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

WalkPlay::WalkPlay()
{
    customers.reserve(64);
    lastFrame_.reserve(64);
}

void WalkPlay::Reset()
{
    enteredShop = false;
    ForgetPicked();
    customers.clear();
    lastFrame_.clear();
}

void WalkPlay::ForgetPicked()
{
    picked = nullptr;
    pickedGotUp = false;
    pickedVanished = false;
}

const WalkPlay::SeenCustomer* WalkPlay::Seen(const GameObject* root) const
{
    if (root == nullptr) {
        return nullptr;
    }
    for (const SeenCustomer& customer : customers) {
        if (customer.root == root) {
            return &customer;
        }
    }
    return nullptr;
}

void WalkPlay::Look(BotMind&)
{
    lastFrame_.swap(customers);
    customers.clear();
    chairTaken.fill(false);
    if (BotEyes::Player() == nullptr) {
        return; // the menus, the register or the close-up: no room in view
    }
    GatherModels();
    for (const Model& model : models_) {
        const bool drawn = std::any_of(parts_.begin() + static_cast<std::ptrdiff_t>(model.firstPart),
                                       parts_.begin() + static_cast<std::ptrdiff_t>(model.endPart),
                                       [](const auto& part) { return part.second->isActiveAndEnabled(); });
        if (!drawn) {
            continue;
        }
        if (model.chair >= 0) {
            chairTaken[static_cast<std::size_t>(model.chair)] = true;
        } else {
            const Transform& root = model.root->transform();
            customers.push_back({model.root, root.position(), root.forward(), false});
        }
    }
    // Seated: on a sofa's place, and as still as last frame.
    for (SeenCustomer& customer : customers) {
        const bool atPlace = std::any_of(kSofaPlaces.begin(), kSofaPlaces.end(), [&customer](std::string_view name) {
            const Transform* place = BotEyes::Find(name);
            return place != nullptr && Flat(place->position(), customer.at) < kOnSofaPlace;
        });
        const auto before = std::find_if(lastFrame_.begin(), lastFrame_.end(),
                                         [&customer](const SeenCustomer& c) { return c.root == customer.root; });
        customer.onSofa = atPlace && before != lastFrame_.end() && Vector3::Distance(before->at, customer.at) < kSitsStill;
    }
    if (picked == nullptr) {
        return;
    }
    if (const SeenCustomer* seen = Seen(picked)) {
        if (pickedVanished) {
            ForgetPicked(); // back out of the chair, groomed: on to the register
            return;
        }
        pickedGotUp = pickedGotUp || Flat(seen->at, pickedFrom) > kGotUp;
        pickedLastAt = seen->at;
    } else if (pickedGotUp) {
        pickedVanished = true;
    } else {
        ForgetPicked(); // gone from the sofa without getting up: not there any more
    }
}

void WalkPlay::GatherModels()
{
    const std::vector<Renderer*>& renderers = RenderRegistry::renderers();
    if (modelsGatheredAt_ == Scene::structureChanges() && modelsOfRenderers_ == renderers.size()) {
        return;
    }
    modelsGatheredAt_ = Scene::structureChanges();
    modelsOfRenderers_ = renderers.size();
    parts_.clear();
    models_.clear();
    // A scene can change below its top level (a frame the steady-frame count keeps), so
    // the lists must not grow there: room for every model and part a shop holds.
    parts_.reserve(8192);
    models_.reserve(256);
    const std::string_view chairModel = UiNames::ChairModelPrefix;
    for (const Renderer* renderer : renderers) {
        for (const Transform* part = &renderer->transform(); part != nullptr; part = part->parent()) {
            const std::string_view name = part->gameObject().name();
            int chair = -1;
            if (StartsWith(name, chairModel)) {
                chair = name.size() == chairModel.size() + 1 ? name.back() - '0' : kChairs;
                if (chair < 0 || chair >= kChairs) {
                    break;
                }
            } else if (name != UiNames::Customer) {
                continue;
            }
            const GameObject* root = &part->gameObject();
            auto model = std::find_if(models_.begin(), models_.end(), [root](const Model& m) { return m.root == root; });
            if (model == models_.end()) {
                models_.push_back({root, chair, 0, 0});
                model = models_.end() - 1;
            }
            parts_.emplace_back(static_cast<std::size_t>(model - models_.begin()), renderer);
            break;
        }
    }
    std::sort(parts_.begin(), parts_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        Model& model = models_[parts_[i].first];
        if (i == 0 || parts_[i - 1].first != parts_[i].first) {
            model.firstPart = i;
        }
        model.endPart = i + 1;
    }
}

int WalkPlay::ChairOfPicked() const
{
    int nearest = -1;
    float nearestAt = std::numeric_limits<float>::infinity();
    for (int chair = 0; chair < kChairs; ++chair) {
        const Transform* place = BotEyes::Find(kSeatPlaces[static_cast<std::size_t>(chair)]);
        if (place == nullptr) {
            continue;
        }
        if (!pickedVanished && !chairTaken[static_cast<std::size_t>(chair)]) {
            return chair;
        }
        if (Flat(place->position(), pickedLastAt) < nearestAt) {
            nearestAt = Flat(place->position(), pickedLastAt);
            nearest = chair;
        }
    }
    return nearest;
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
    for (const SeenCustomer& customer : customers) {
        const Vector3 there = customer.at;
        if (!Waiting(customer) && Flat(there, at) < nearest) {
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
    const int chair = ChairOfPicked();
    const Transform* place = chair >= 0 ? BotEyes::Find(kSeatPlaces[static_cast<std::size_t>(chair)]) : nullptr;
    if (place == nullptr) {
        bot.hands.LetGo();
        return;
    }
    // Off to the side the customer does not come from, out of their way to the chair.
    if (waitSide_ == 0.0f) {
        waitSide_ = Vector3::Dot(pickedLastAt - place->position(), place->right()) > 0.0f ? -1.0f : 1.0f;
    }
    const Vector3 before =
        place->position() - place->forward() * kWaitBeforeSeat + place->right() * (waitSide_ * kWaitAside);
    if (WalkTo(bot, stepUp ? place->position() : before, kReach)) {
        FaceTowards(bot, place->position() + place->forward(), false);
    }
}

} // namespace bd
