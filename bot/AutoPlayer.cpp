#include "bot/AutoPlayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "base/Denominations.h"
#include "base/SceneTable.h"
#include "base/UiNames.h"
#include "bot/BotEyes.h"
#include "bot/MaskPainting.h"
#include "game/customers/AICharacterControl.h"
#include "game/register/CashRegisterHandler.h"
#include "game/grooming/DragObjectWithMouse.h"
#include "game/grooming/RemoveBeard.h"
#include "game/grooming/SeatHandling.h"
#include "game/customers/Style.h"
#include "game/customers/StyleHandler.h"
#include "game/grooming/WorkingAreaController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/kits/firstperson/FirstPersonController.h"
#include "platform/kits/paint/PaintableSurface.h"
#include "platform/kits/paint/SpherePainter.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace bd {

// One stage of play: what the bot is doing, what it needs to see to go on (both for the
// stuck report), the scene it belongs to (empty: any), the button a tapping stage
// presses (or the object a waiting stage watches), when it fits the screen and what the
// bot then does.
struct BotStep {
    std::string_view name;
    std::string_view lookingFor;
    std::string_view scene;
    std::string_view button;
    bool (*applies)(AutoPlayer& bot, const BotStep& step);
    void (*act)(AutoPlayer& bot, const BotStep& step);
};

namespace {

// How a player glances before a tap, and how long before trying a tap again that the
// screen did not answer; taps in a row (notes, keys) come this quickly.
constexpr double kMinReaction = 0.25;
constexpr double kMaxReaction = 0.9;
constexpr double kRetapAfter = 1.0;
constexpr double kNextKeyAfter = 0.3;
constexpr int kTapsBeforeLookingElsewhere = 3;
constexpr double kLookElsewhereSeconds = 10.0;
// A paint colour the customer did not ask for is tried this long: long enough to see the
// hair take it while the percentage stays.
constexpr double kWrongPaintSeconds = 3.0;
// An ad asked for that has neither covered the screen nor paid out by then is not coming
// (its no-video or no-internet popup shows at once).
constexpr double kAdAnswerSeconds = 2.0;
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
// The tool finger glides this fast over the screen.
constexpr float kToolPixelsPerSecond = 900.0f;
// Turning the head for the mask: the drag closes this share of the way each frame (the
// orbit turns about as far per pixel as the first-person look), and the finger is put
// back in the middle before it goes this far (of the screen height) from it.
constexpr float kTurnGain = 0.5f;
constexpr float kTurnFingerRoom = 0.3f;
// A piece is in sight when the view's ray through it meets the head this near it; what
// is not in sight is brought round, and a piece scrubbed at in vain is looked at again
// from these sides in turn (degrees round and up from straight at it). Nearer than the
// tool's reach (its contact's and a piece's trigger radii, 0.024 m): on a round head a ray
// grazing past a piece meets the skin further on, where the tool would land out of reach.
constexpr float kPieceInSight = 0.02f;
constexpr std::array<Vector2, 5> kLookAgainFrom{{{0.0f, 0.0f}, {30.0f, 0.0f}, {-30.0f, 0.0f}, {0.0f, 25.0f}, {0.0f, -25.0f}}};
// Pieces that must stay are given this much room (metres) by the tool.
constexpr float kKeepClear = 0.027f;
// How far beside a piece's middle the tool may land and still take it (its contact's and
// the piece's trigger radii, 0.024 m, less a margin).
constexpr float kReachAside = 0.020f;
// A finger this near its goal is on it.
constexpr float kSameSpotPixels = 2.0f;
// Scrubbing: the finger circles this wide this fast over a piece, for this long at most.
constexpr float kOnPiece = 20.0f;
constexpr float kScrubPixels = 10.0f;
constexpr float kScrubTurnsPerSecond = 9.0f;
constexpr double kScrubSeconds = 1.5;
// The grooming is given up (skipped by a rewarded ad) when its percentage has not moved
// for this long.
constexpr double kGiveUpGrooming = 20.0;

// A number read off the screen, in cents.
int ShownCents(double amount) { return static_cast<int>(std::lround(amount * 100.0)); }


// The variant buttons of the tool bar are "Choice0", "Choice1", ...
bool IsChoice(std::string_view name, int index)
{
    return name.size() == 7 && name.starts_with(UiNames::ChoicePrefix) && name[6] == static_cast<char>('0' + index);
}

// The buy button lying over a variant choice while the variant is locked, or null.
const Button* LockOn(const Button& choice)
{
    for (const Transform* child : choice.transform().children()) {
        const GameObject& object = child->gameObject();
        if (object.activeInHierarchy() && object.name().starts_with(UiNames::UnlockPrefix)) {
            return object.GetComponent<Button>();
        }
    }
    return nullptr;
}

// The price a buy button shows ("40 $").
std::optional<double> PriceOn(const Button& lock)
{
    for (const Transform* child : lock.transform().children()) {
        const Text* label = child->gameObject().GetComponent<Text>();
        if (label != nullptr && child->gameObject().name() == UiNames::UnlockPrice) {
            char* end = nullptr;
            const double price = std::strtod(label->text.c_str(), &end);
            return end != label->text.c_str() ? std::optional<double>(price) : std::nullopt;
        }
    }
    return std::nullopt;
}

// Whether `cash` pays for what a buy button asks.
bool Affordable(const Button& lock, double cash)
{
    const std::optional<double> price = PriceOn(lock);
    return price && ShownCents(*price) <= ShownCents(cash);
}

// The variant panel of the tool's bar on show in the working view, or null.
const GameObject* ShownVariants(const WorkingAreaController& area)
{
    for (const GameObject* bar : area.LowerBar) {
        if (bar != nullptr && bar->activeInHierarchy()) {
            return bar;
        }
    }
    return nullptr;
}

// The variant choice `index` of the shown panel, when it takes a tap (a locked one takes
// it on the buy button over it).
const Button* VariantChoice(const WorkingAreaController& area, int index)
{
    const GameObject* bar = ShownVariants(area);
    if (bar == nullptr) {
        return nullptr;
    }
    for (const Transform* child : bar->transform().children()) {
        const Button* choice = child->gameObject().GetComponent<Button>();
        if (choice != nullptr && child->gameObject().activeInHierarchy() && IsChoice(child->gameObject().name(), index) &&
            choice->IsInteractable()) {
            return choice;
        }
    }
    return nullptr;
}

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

// The acts and tests of the step table; they reach the bot's hands and memory.
struct BotStepActs {
    static bool Always(AutoPlayer&, const BotStep&) { return true; }
    static bool AdOnScreen(AutoPlayer&, const BotStep&) { return BotEyes::Covered(); }
    static bool ButtonShown(AutoPlayer& bot, const BotStep& step) { return bot.screen_.Tappable(step.button) != nullptr; }
    static bool ObjectShown(AutoPlayer& bot, const BotStep& step) { return bot.screen_.UiShows(step.button); }
    static bool NotInsideYet(AutoPlayer& bot, const BotStep&) { return !bot.enteredShop_ && BotEyes::Player(); }
    static bool PlayerShown(AutoPlayer&, const BotStep&) { return BotEyes::Player() != nullptr; }
    static bool Working(AutoPlayer&, const BotStep&) { return BotEyes::WorkingView() != nullptr; }
    // The customer wants a colour for sale beyond the cash and no video came to skip
    // them: nothing but another try at the skip now and then can move on.
    static bool WantedColourForSale(AutoPlayer& bot, const BotStep&)
    {
        return BotEyes::WorkingView() != nullptr && bot.wantedForSale_ && bot.skipRefused_;
    }
    // Skipping the customer: on a regular day now and then (as the seed has it), when the
    // wanted colour is for sale beyond the cash, or when the grooming has not moved on for
    // a while (counted again from a skip that no video came for).
    static bool GroomingStalls(AutoPlayer& bot, const BotStep& step)
    {
        if (BotEyes::WorkingView() == nullptr || bot.screen_.Tappable(step.button) == nullptr) {
            return false;
        }
        if (!bot.skipDecided_) {
            bot.skipDecided_ = true;
            bot.skipThisOne_ = bot.regularDay_ && bot.Decide(AutoPlayer::Choice::Skip);
        }
        return bot.skipThisOne_ || bot.now_ - std::max(bot.lastPercentAt_, bot.skipCameToNothingAt_) > kGiveUpGrooming;
    }
    // The skip's video was asked for and did not play (no network, no video): the skip
    // popup is still up.
    static bool SkipCameToNothing(AutoPlayer& bot, const BotStep& step)
    {
        return bot.skipVideoAsked_ && bot.screen_.Tappable(step.button) != nullptr;
    }
    // The skip's video did not play and the bot skipped because it could not finish (not
    // by a whim of the seed): the customer is let go, unpaid.
    static bool NoWayButLettingGo(AutoPlayer& bot, const BotStep& step)
    {
        return bot.skipVideoAsked_ && !bot.skipThisOne_ && bot.screen_.Tappable(step.button) != nullptr;
    }
    // Once a customer sits, the bot may (as the seed has it) buy one locked variant on the
    // tool's bar that its cash pays for; then it takes the variant it uncovered.
    static bool WantsToBuy(AutoPlayer& bot, const BotStep&)
    {
        const WorkingAreaController* area = BotEyes::WorkingView();
        if (area == nullptr) {
            return false;
        }
        const GameObject* bar = ShownVariants(*area);
        if (!bot.buyDecided_ && bar != nullptr) {
            bot.buyDecided_ = true;
            std::array<const Button*, 8> forSale{};
            std::size_t count = 0;
            for (const Transform* child : bar->transform().children()) {
                const Button* choice = child->gameObject().GetComponent<Button>();
                const Button* lock = choice != nullptr && child->gameObject().activeInHierarchy() ? LockOn(*choice) : nullptr;
                if (lock != nullptr && lock->IsInteractable() && Affordable(*lock, bot.cashAtChair_) && count < forSale.size()) {
                    forSale[count++] = lock;
                }
            }
            if (count > 0 && bot.Decide(AutoPlayer::Choice::Buy)) {
                bot.toBuy_ = forSale[bot.Pick(AutoPlayer::Choice::Buy, static_cast<int>(count))];
            }
        }
        return bot.toBuy_ != nullptr || bot.bought_ != nullptr;
    }
    static bool AtRegister(AutoPlayer&, const BotStep&) { return BotEyes::RegisterView() != nullptr; }
    static bool PaymentHeldOut(AutoPlayer&, const BotStep&)
    {
        return BotEyes::RegisterView() != nullptr && BotEyes::Tagged(CashRegisterHandler::kPaymentTag) != nullptr;
    }
    static bool RegisterEmpty(AutoPlayer& bot, const BotStep&)
    {
        const CashRegisterHandler* counter = BotEyes::RegisterView();
        return counter != nullptr && counter->CharactersInRegister.empty() && bot.screen_.Tappable(UiNames::ExitCashRegister);
    }
    static bool RegisterButtonShown(AutoPlayer& bot, const BotStep&)
    {
        const CashRegisterHandler* counter = BotEyes::Register();
        return BotEyes::Player() && bot.screen_.UiShows(UiNames::EnterCashRegister) && counter && !counter->CharactersInRegister.empty();
    }
    static bool SomeoneQueues(AutoPlayer&, const BotStep&)
    {
        const CashRegisterHandler* counter = BotEyes::Register();
        return BotEyes::Player() && counter != nullptr && !counter->CharactersInRegister.empty();
    }
    static bool PickedWalksToChair(AutoPlayer& bot, const BotStep&)
    {
        return BotEyes::Player() && bot.picked_ != nullptr && bot.picked_->seatIndex >= 0 && bot.picked_->stage != VisitStage::OnSofa &&
               bot.picked_->gameObject().activeInHierarchy();
    }
    // The picked customer has vanished into the chair model: the chair is taken.
    static bool PickedSitsInChair(AutoPlayer& bot, const BotStep&)
    {
        return BotEyes::Player() && bot.picked_ != nullptr && bot.picked_->seatIndex >= 0 &&
               !bot.picked_->gameObject().activeInHierarchy();
    }
    static bool SomeoneWaits(AutoPlayer& bot, const BotStep&)
    {
        if (!BotEyes::Player()) {
            return false;
        }
        BotEyes::Customers(bot.customers_);
        return std::any_of(bot.customers_.begin(), bot.customers_.end(), [](const AICharacterControl* c) { return Waiting(*c); });
    }

    static void Wait(AutoPlayer& bot, const BotStep&) { bot.hands_.LetGo(); }
    // Taps the buy button chosen, then the variant it uncovered once the congratulation
    // is closed; a buy button still there then (the cash fell short) is let be.
    static void BuyVariant(AutoPlayer& bot, const BotStep&)
    {
        bot.hands_.LiftToolFinger();
        if (!bot.ReadyToTap(kRetapAfter)) {
            return;
        }
        if (const Button* lock = bot.toBuy_) {
            bot.hands_.Tap(BotEyes::ScreenPlace(*lock));
            bot.cashAtChair_ -= PriceOn(*lock).value_or(0.0);
            const Transform* under = lock->transform().parent();
            bot.bought_ = under != nullptr ? under->gameObject().GetComponent<Button>() : nullptr;
            bot.toBuy_ = nullptr;
            return;
        }
        if (bot.bought_ != nullptr && LockOn(*bot.bought_) == nullptr) {
            bot.hands_.Tap(BotEyes::ScreenPlace(*bot.bought_));
        }
        bot.bought_ = nullptr;
    }
    // The +100 $ offer on screen: watch the video for it or (as the seed had it) not.
    static void AnswerTheCashOffer(AutoPlayer& bot, const BotStep&)
    {
        bot.hands_.LetGo();
        if (bot.ReadyToTap(kRetapAfter)) {
            bot.TapButton(bot.declineOffer_ ? UiNames::WatchAdNoBtn : UiNames::WatchAdYesBtn);
        }
    }
    // In a window a full-screen ad stays up until its close button is tapped, which a
    // player does once the countdown has run out (earlier would forfeit a reward).
    static void CloseTheAd(AutoPlayer& bot, const BotStep&)
    {
        bot.hands_.LetGo();
        if (const std::optional<Vector2> close = BotEyes::AdCloseButtonShown(); close && bot.ReadyToTap(kRetapAfter)) {
            bot.hands_.Tap(*close);
        }
    }
    // Waiting for customers, the bot may (as the seed has it) look at the settings once
    // a day ("close the settings" shuts them again) and, on a regular day, open the
    // +100 $ offer once.
    static void WaitForCustomers(AutoPlayer& bot, const BotStep&)
    {
        bot.hands_.LetGo();
        if (bot.settingsDecided_ && (bot.cashOfferDecided_ || !bot.regularDay_)) {
            return;
        }
        if (!bot.ReadyToTap(kRetapAfter)) {
            return;
        }
        if (!bot.settingsDecided_) {
            bot.settingsDecided_ = true;
            if (bot.Decide(AutoPlayer::Choice::Settings)) {
                bot.TapButton(UiNames::SettingOpenButton);
            }
            return;
        }
        bot.cashOfferDecided_ = true;
        if (bot.Decide(AutoPlayer::Choice::CashOffer)) {
            bot.declineOffer_ = bot.Decide(AutoPlayer::Choice::DeclineOffer);
            bot.TapButton(UiNames::WatchAdCashBtn);
        }
    }
    static void Tap(AutoPlayer& bot, const BotStep& step) { bot.TapButtonOf(step); }
    static void WatchToSkip(AutoPlayer& bot, const BotStep& step)
    {
        if (bot.TapButtonOf(step)) {
            bot.skipVideoAsked_ = true;
        }
    }
    // Back to the grooming, for a while before trying the skip again (a skip the seed
    // chose is not tried again for this customer).
    static void BackToGrooming(AutoPlayer& bot, const BotStep& step)
    {
        if (bot.TapButtonOf(step)) {
            bot.skipVideoAsked_ = false;
            bot.skipCameToNothingAt_ = bot.now_;
            bot.skipThisOne_ = false;
            bot.skipRefused_ = true;
        }
    }

    // The day's 2X offer, asked for once when the seed has it. It is settled when the
    // button no longer takes a press (the reward came) or a while after asking (no video,
    // no network or a video closed early; their popups are dealt with by then).
    static bool DoublingSettled(AutoPlayer& bot)
    {
        using Doubling = AutoPlayer::Doubling;
        switch (bot.doubling_) {
        case Doubling::Undecided:
            bot.doubling_ = bot.screen_.Tappable(UiNames::DoubleCashBtn) != nullptr && bot.Decide(AutoPlayer::Choice::DoubleCash)
                                ? Doubling::Wanted
                                : Doubling::Settled;
            return false;
        case Doubling::Wanted:
            bot.hands_.LetGo();
            if (bot.ReadyToTap(kRetapAfter)) {
                bot.TapButton(UiNames::DoubleCashBtn);
                bot.doubling_ = Doubling::Asked;
                bot.doublingAskedAt_ = bot.now_;
            }
            return false;
        case Doubling::Asked:
            if (bot.screen_.Tappable(UiNames::DoubleCashBtn) != nullptr && bot.now_ - bot.doublingAskedAt_ < kAdAnswerSeconds) {
                return false;
            }
            bot.doubling_ = Doubling::Settled;
            bot.MarkProgress();
            return true;
        case Doubling::Settled:
            return true;
        }
        return true;
    }

    static void FinishDay(AutoPlayer& bot, const BotStep& step)
    {
        if (!bot.dayCounted_) {
            if (!DoublingSettled(bot)) {
                return;
            }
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
        if (bot.WalkTo(door->position() + door->forward() * kInsideDoor, kReach)) {
            bot.enteredShop_ = true;
            bot.MarkProgress();
        }
    }

    // Walks up to a seated customer (the seed picks which), looks at them and, once the
    // Interact button shows, presses it.
    static void PickSeatedCustomer(AutoPlayer& bot, const BotStep&)
    {
        if (bot.picked_ == nullptr || !Waiting(*bot.picked_) || !bot.picked_->gameObject().activeInHierarchy()) {
            const auto waiting = std::count_if(bot.customers_.begin(), bot.customers_.end(),
                                               [](const AICharacterControl* c) { return Waiting(*c); });
            auto nth = std::uniform_int_distribution<std::ptrdiff_t>(0, waiting - 1)(bot.choices_);
            for (AICharacterControl* customer : bot.customers_) {
                if (Waiting(*customer) && nth-- == 0) {
                    bot.picked_ = customer;
                    break;
                }
            }
            bot.MarkProgress();
        }
        const Transform& seated = bot.picked_->transform();
        if (!bot.WalkTo(seated.position() + seated.forward() * kPickFrom, kReach, kPickFromHere)) {
            return;
        }
        const bool facing = bot.FaceTowards(seated.position() + Vector3{0.0f, kSeatedChest, 0.0f}, true);
        if (facing && bot.screen_.UiShows(UiNames::InteractButton) && bot.ReadyToTap(kRetapAfter)) {
            bot.hands_.PressButton("Interact");
        }
    }

    // The picked customer walks to its chair: wait before the chair, out of its way and
    // outside the chair's trigger; once it sits, step up to the chair's place.
    static void FollowToTheChair(AutoPlayer& bot, const BotStep&) { bot.WalkToChair(false); }
    static void StepUpToTheChair(AutoPlayer& bot, const BotStep&) { bot.WalkToChair(true); }

    // The reference shows a mask colour or a hair colour: the bot picks it on the tool's
    // bar first; on a hair colour it may (as the seed has it) first paint a while in
    // another colour and see the percentage stay. A wanted colour for sale beyond the cash
    // leaves only a skip. True while it picks.
    static bool ChooseWhatTheReferenceShows(AutoPlayer& bot)
    {
        const WorkingAreaController* area = BotEyes::WorkingView();
        const StyleHandler* seated = area != nullptr ? area->SeatedStyle() : nullptr;
        if (seated == nullptr) {
            return false;
        }
        int wanted = -1;
        bool chosen = true;
        if (seated->selected().isFaceMask) {
            wanted = seated->returnMaskValue();
            chosen = area->selectedFaceMask == wanted;
        } else if (seated->selected().isColoringHair) {
            const auto& colours = area->otherAfterpaintColor;
            const auto at = std::find(colours.begin(), colours.end(), seated->returnAfterPaintMaterial());
            if (at == colours.end()) {
                return false;
            }
            wanted = static_cast<int>(at - colours.begin());
            if (!bot.paintDecided_) {
                bot.paintDecided_ = true;
                if (bot.Decide(AutoPlayer::Choice::WrongPaint)) {
                    bot.wrongPaint_ = AnotherFreeColour(bot, *area, wanted, static_cast<int>(colours.size()));
                }
            }
            if (bot.wrongPaint_ >= 0) {
                if (bot.wrongPaintSince_ < 0.0 && area->paintColor == colours[static_cast<std::size_t>(bot.wrongPaint_)]) {
                    bot.wrongPaintSince_ = bot.now_;
                }
                if (bot.wrongPaintSince_ < 0.0 || bot.now_ - bot.wrongPaintSince_ < kWrongPaintSeconds) {
                    wanted = bot.wrongPaint_;
                } else {
                    // Seen: the hair takes the colour and the percentage stays. The pieces
                    // left alone meanwhile are worth another go in the right one.
                    bot.wrongPaint_ = -1;
                    bot.givenUp_.clear();
                }
            }
            chosen = area->paintColor == colours[static_cast<std::size_t>(wanted)];
        }
        if (wanted < 0 || chosen) {
            return false;
        }
        const Button* choice = VariantChoice(*area, wanted);
        if (choice == nullptr) {
            return false;
        }
        if (const Button* lock = LockOn(*choice); lock != nullptr && !Affordable(*lock, bot.cashAtChair_)) {
            bot.wantedForSale_ = true;
            if (!bot.skipRefused_) {
                bot.skipThisOne_ = true;
            }
            return false;
        }
        bot.hands_.LiftToolFinger();
        if (bot.ReadyToTap(kRetapAfter)) {
            bot.hands_.Tap(BotEyes::ScreenPlace(*choice));
        }
        return true;
    }

    // A paint colour other than `wanted` that is free to choose (not for sale), drawn by
    // the seed; -1 when there is none.
    static int AnotherFreeColour(AutoPlayer& bot, const WorkingAreaController& area, int wanted, int colours)
    {
        std::array<int, 8> free{};
        int count = 0;
        for (int i = 0; i < colours && count < static_cast<int>(free.size()); ++i) {
            const Button* choice = i != wanted ? VariantChoice(area, i) : nullptr;
            if (choice != nullptr && LockOn(*choice) == nullptr) {
                free[static_cast<std::size_t>(count++)] = i;
            }
        }
        return count > 0 ? free[static_cast<std::size_t>(bot.Pick(AutoPlayer::Choice::WrongPaint, count))] : -1;
    }

    // The finger goes down on the middle of the tool's body, which picks it up.
    static void GrabTheTool(AutoPlayer& bot, const DragObjectWithMouse& tool, const GameObject& view)
    {
        const Collider* body = tool.GetComponent<Collider>();
        const Vector3 middle = tool.transform().TransformPoint(body != nullptr ? body->center : Vector3{});
        if (const auto at = BotEyes::OnScreen(&view, middle); at && bot.ReadyToTap(kRetapAfter)) {
            bot.hands_.ToolFingerTo(*at);
        }
    }

    // The finger holding the tool glides towards `goal` at a hand's pace.
    static void GlideToolFinger(AutoPlayer& bot, Vector2 goal)
    {
        const Vector2 finger = bot.hands_.toolFingerAt();
        const Vector2 way = goal - finger;
        const float step = kToolPixelsPerSecond * Time::unscaledDeltaTime();
        bot.hands_.ToolFingerTo(way.magnitude() <= step ? goal : finger + way.normalized() * step);
    }

    // Whether the close-up shows the head at a screen point: a finger put down there
    // takes the tool instead of turning the view.
    static bool HeadShownAt(const DragObjectWithMouse& tool, Vector2 at)
    {
        RaycastHit hit;
        return tool.mainCamera != nullptr &&
               Physics::Raycast(tool.mainCamera->ScreenPointToRay({at.x, at.y, 0.0f}), hit, DragObjectWithMouse::kFaceReach,
                                tool.LayerMaskForMachine);
    }

    // Where a finger goes down to turn the view: beside the head at its height, on the
    // side with room, clear of the head by a margin so the drag's first step stays off it.
    static Vector2 BesideTheHead(const DragObjectWithMouse& tool)
    {
        const Vector2 screen = Canvas::screenSize();
        const Vector2 middle = screen * 0.5f;
        const float step = screen.y * 0.03f;
        for (float side : {1.0f, -1.0f}) {
            for (float x = 0.0f; x < screen.x * 0.45f; x += step) {
                const Vector2 at{middle.x + side * x, middle.y};
                if (!HeadShownAt(tool, at)) {
                    return {at.x + side * step * 2.0f, at.y};
                }
            }
        }
        return {screen.x * 0.9f, middle.y};
    }

    // A finger dragged over empty screen turns the close-up round the head, by so many
    // degrees' worth of drag; the tool is put down first. The drag starts beside the
    // head: one that starts on it moves the tool.
    static void TurnTheHead(AutoPlayer& bot, const DragObjectWithMouse& tool, Vector2 degrees)
    {
        if (!bot.turningHead_) {
            bot.turningHead_ = true;
            bot.hands_.LiftToolFinger();
            return;
        }
        const Vector2 screen = Canvas::screenSize();
        if (!bot.hands_.toolFingerDown()) {
            bot.turnHome_ = BesideTheHead(tool);
            bot.hands_.ToolFingerTo(bot.turnHome_);
            return;
        }
        const Vector2 middle = bot.turnHome_;
        const auto pixels = [](float d) {
            return std::clamp(d * kPixelsPerDegree * kTurnGain, -kMostPixelsPerFrame, kMostPixelsPerFrame);
        };
        const Vector2 next = bot.hands_.toolFingerAt() + Vector2{pixels(degrees.x), pixels(degrees.y)};
        if (Vector2::Distance(next, middle) > screen.y * kTurnFingerRoom) {
            bot.hands_.LiftToolFinger(); // and put back in the middle next frame
            return;
        }
        bot.hands_.ToolFingerTo(next);
    }

    // A mask to brush on: the brush goes where the mask does not show its colour yet,
    // nearest first, and the head is turned when what is left faces away.
    static void BrushTheMask(AutoPlayer& bot, const DragObjectWithMouse& tool, const GameObject& view)
    {
        const WorkingAreaController* area = BotEyes::WorkingView();
        const SeatHandling* seat = area->SeatedSeat();
        const GameObject* mask = seat != nullptr ? seat->FatFaceMask : nullptr;
        const SpherePainter* brush = area->Paintable != nullptr ? area->Paintable->GetComponent<SpherePainter>() : nullptr;
        MaskPainting::View look;
        look.mask = mask != nullptr ? mask->GetComponent<PaintableSurface>() : nullptr;
        look.brush = brush != nullptr ? Rgba8::From(brush->color) : Rgba8{};
        look.camera = tool.mainCamera;
        look.head = tool.faceMeshCollider;
        look.headLayers = tool.LayerMaskForMachine;
        look.fingerShift = {tool.offsetForShave.x, tool.offsetForShave.y};
        look.brushAim = bot.hands_.toolFingerDown() && !bot.turningHead_ ? bot.hands_.toolFingerAt() + look.fingerShift
                                                                          : Canvas::screenSize() * 0.5f;
        const MaskPainting::Move move = bot.mask_.Next(look, bot.now_);
        if (move.turnBy) {
            TurnTheHead(bot, tool, *move.turnBy);
            return;
        }
        if (bot.turningHead_) {
            bot.turningHead_ = false;
            bot.hands_.LiftToolFinger();
            return;
        }
        if (!move.brushTo) {
            return;
        }
        if (!bot.hands_.toolFingerDown()) {
            GrabTheTool(bot, tool, view);
            return;
        }
        GlideToolFinger(bot, *move.brushTo);
    }

    // Whether the tool's contact, gliding on the face from under `from` to under `to`
    // (screen points), would come near a piece that must stay and is in sight.
    static bool PassesAKeeper(const AutoPlayer& bot, const DragObjectWithMouse& tool, const GameObject& view, Vector2 from, Vector2 to)
    {
        const Camera& lens = *tool.mainCamera;
        const Vector2 way = to - from;
        const float length = way.magnitude();
        for (const Vector3& keep : bot.keepers_) {
            const auto at = BotEyes::OnScreen(&view, keep);
            const auto aside = BotEyes::OnScreen(&view, keep + lens.transform().right() * kKeepClear);
            if (!at || !aside) {
                continue;
            }
            const float clear = Vector2::Distance(*at, *aside);
            // Only the way there counts: where the tool lands was chosen clear of keepers
            // in the room itself, and a keeper near it on the screen may lie far behind.
            if (length < clear || Vector2::Distance(*at, to) < clear * 1.5f) {
                continue;
            }
            const float along = length > 1e-3f ? std::clamp(Vector2::Dot(*at - from, way) / (length * length), 0.0f, 1.0f) : 0.0f;
            if (Vector2::Distance(*at, from + way * along) >= clear) {
                continue;
            }
            // Near it on the screen; it counts only when the face there is the keeper's side.
            RaycastHit face;
            const Ray ray = lens.ScreenPointToRay({at->x, at->y, 0.0f});
            if (Physics::Raycast(ray, face, DragObjectWithMouse::kFaceReach, tool.LayerMaskForMachine) &&
                face.distance + kPieceInSight >= Vector3::Distance(ray.origin, keep)) {
                return true;
            }
        }
        return false;
    }

    // Holds the tool and drags it over what is left to do on the face.
    static void Groom(AutoPlayer& bot, const BotStep&)
    {
        bot.picked_ = nullptr;
        const DragObjectWithMouse* tool = BotEyes::Tool();
        const GameObject* view = tool != nullptr && tool->mainCamera != nullptr ? &tool->mainCamera->gameObject() : nullptr;
        if (view == nullptr) {
            bot.hands_.LetGo();
            return;
        }
        if (const std::string* percent = bot.screen_.Label(UiNames::PercentagePill, UiNames::PercentageText);
            percent != nullptr && *percent != bot.lastPercentage_) {
            bot.lastPercentage_ = *percent;
            bot.lastPercentAt_ = bot.now_;
            bot.MarkProgress();
        }
        if (ChooseWhatTheReferenceShows(bot)) {
            return;
        }
        const StyleHandler* seated = BotEyes::WorkingView()->SeatedStyle();
        if (seated != nullptr && seated->selected().isFaceMask) {
            BrushTheMask(bot, *tool, *view);
            return;
        }
        // What is left in sight is done, or out of sight: the head is turned to the
        // piece nearest to coming into view.
        const Transform* head = tool->faceMeshCollider != nullptr ? &tool->faceMeshCollider->transform() : nullptr;
        if (bot.headTurn_.active() && head != nullptr) {
            if (const std::optional<Vector2> drag = bot.headTurn_.Drag(tool->mainCamera->transform(), head->position(), bot.now_)) {
                TurnTheHead(bot, *tool, *drag);
                return;
            }
            bot.givenUp_.clear();
        }
        if (bot.turningHead_) {
            bot.turningHead_ = false;
            bot.hands_.LiftToolFinger();
            return;
        }
        // The nearest piece the reference shows must go that is still there and in sight
        // (not behind the head), where the finger must be for the tool's contact to land
        // on it. With the finger up, the finger goes down right on it: a touch on the
        // head takes the tool there.
        const Vector2 shift{tool->offsetForShave.x, tool->offsetForShave.y};
        if (bot.hands_.toolFingerDown() && !tool->isDragging) {
            bot.hands_.LiftToolFinger(); // it went down beside the head: the tool stayed put
            return;
        }
        const bool fingerDown = bot.hands_.toolFingerDown();
        if (fingerDown && !tool->isDragging) {
            // The touch missed the head (it moved under the finger, or the piece stood
            // just off its edge): lift the finger and put it down again.
            bot.hands_.LiftToolFinger();
            return;
        }
        const Vector2 finger = fingerDown ? bot.hands_.toolFingerAt() : bot.lastToolAt_;
        const Camera* lens = tool->mainCamera;
        std::optional<Vector2> goal;
        const RemoveBeard* aimedAt = nullptr;
        bool fineAim = false; // the goal is off the piece's middle, away from a keeper
        float nearest = std::numeric_limits<float>::infinity();
        // Of the pieces out of sight or given up, the one facing the view most.
        const RemoveBeard* turnTo = nullptr;
        float turnToFacing = -std::numeric_limits<float>::infinity();
        bool turnToGivenUp = false;
        std::size_t turnToOrder = 0;
        const Vector3 eye = lens->transform().position();
        // Among pieces facing the view alike (the two sides of a beard, seen straight on),
        // the first in the style's order.
        const auto considerTurningTo = [&](const RemoveBeard* piece, Vector3 where, std::size_t order, bool givenUp) {
            const Vector3 out = head != nullptr ? where - head->position() : Vector3{};
            const Vector3 toEye = eye - where;
            const float facing = Vector3::Dot(out, toEye) / std::max(out.magnitude() * toEye.magnitude(), 1e-6f);
            if (facing > turnToFacing || (facing == turnToFacing && order < turnToOrder)) {
                turnToFacing = facing;
                turnTo = piece;
                turnToGivenUp = givenUp;
                turnToOrder = order;
            }
        };
        static const std::vector<RemoveBeard*> kNoPieces;
        // Where the pieces that must stay are, once a frame rather than once a piece.
        bot.keepers_.clear();
        for (const RemoveBeard* keep : seated != nullptr ? seated->selected().UnRemoveable : kNoPieces) {
            if (keep != nullptr && keep->gameObject().activeInHierarchy()) {
                bot.keepers_.push_back(keep->transform().position());
            }
        }
        bot.onScreen_.clear();
        std::size_t order = 0;
        for (const RemoveBeard* piece : seated != nullptr ? seated->selected().Removeable : kNoPieces) {
            ++order;
            if (piece == nullptr || piece->isChecked || !piece->gameObject().activeInHierarchy()) {
                continue;
            }
            const Vector3 where = piece->transform().position();
            const bool givenUp = std::find(bot.givenUp_.begin(), bot.givenUp_.end(), piece) != bot.givenUp_.end();
            const std::optional<Vector2> at = givenUp ? std::nullopt : BotEyes::OnScreen(view, where);
            if (at) {
                bot.onScreen_.push_back({piece, where, *at, Vector2::Distance(*at - shift, finger), order});
            } else {
                considerTurningTo(piece, where, order, givenUp);
            }
        }
        // Nearest to the finger first (in the style's order among equals): the first in
        // sight is the goal, so a frame casts a ray or two, not one for every piece.
        std::sort(bot.onScreen_.begin(), bot.onScreen_.end(), [](const AutoPlayer::OnScreenPiece& a, const AutoPlayer::OnScreenPiece& b) {
            return a.distance < b.distance || (a.distance == b.distance && a.order < b.order);
        });
        for (const AutoPlayer::OnScreenPiece& shown : bot.onScreen_) {
            RaycastHit face;
            // In sight: the view's ray through it meets the head no nearer than the piece
            // itself (a piece stands off the skin a little); the tool's contact lands there.
            const Ray ray = lens->ScreenPointToRay({shown.at.x, shown.at.y, 0.0f});
            const bool inSight = Physics::Raycast(ray, face, DragObjectWithMouse::kFaceReach, tool->LayerMaskForMachine) &&
                                 face.distance + kPieceInSight >= Vector3::Distance(ray.origin, shown.where);
            if (!inSight) {
                considerTurningTo(shown.piece, shown.where, shown.order, false);
                continue;
            }
            // A piece that must stay right beside it would go too: the tool goes on the far
            // side of this one, as far from the keeper as its reach allows, without scrubbing;
            // a piece too close to a keeper for that is left.
            Vector3 aim = shown.where;
            bool fine = false;
            bool leave = false;
            for (int pass = 0; pass < 2 && !leave; ++pass) {
                for (const Vector3& keep : bot.keepers_) {
                    const float apart = Vector3::Distance(keep, aim);
                    if (apart >= kKeepClear) {
                        continue;
                    }
                    const Vector3 away = apart > 1e-5f ? (aim - keep) / apart : Vector3::up();
                    aim = aim + away * (kKeepClear - apart);
                    fine = true;
                }
                leave = Vector3::Distance(aim, shown.where) > kReachAside;
            }
            const bool clear = std::none_of(bot.keepers_.begin(), bot.keepers_.end(),
                                            [&](Vector3 keep) { return Vector3::Distance(keep, aim) < kKeepClear * 0.98f; });
            if (leave || !clear) {
                continue;
            }
            const std::optional<Vector2> aimAt = fine ? BotEyes::OnScreen(view, aim) : std::optional<Vector2>{shown.at};
            if (!aimAt) {
                continue;
            }
            nearest = shown.distance;
            goal = *aimAt - shift;
            aimedAt = shown.piece;
            fineAim = fine;
            break; // the pieces further on matter only when none is in sight
        }
        // A piece the tool has scrubbed at for a while without the percentage moving is
        // left for later; when nothing in sight is left, the head is turned round. Among
        // close-set pieces the nearest changes as the finger scrubs, so the time on pieces
        // runs on from one neighbour to the next until the finger has to travel.
        if (aimedAt != bot.aimedAt_ || nearest >= kOnPiece) {
            if (bot.aimedAt_ == nullptr || nearest >= kOnPiece) {
                bot.onPieceSince_ = bot.now_;
            }
            bot.aimedAt_ = aimedAt;
        }
        if (aimedAt != nullptr && bot.now_ - std::max(bot.onPieceSince_, bot.lastPercentAt_) > kScrubSeconds) {
            bot.givenUp_.push_back(aimedAt);
            bot.aimedAt_ = nullptr;
        }
        if (!goal && turnTo != nullptr && head != nullptr) {
            // A piece scrubbed at in vain is looked at from another side each time.
            const Vector2 beyond = turnToGivenUp ? kLookAgainFrom[static_cast<std::size_t>(bot.orbits_++) % kLookAgainFrom.size()]
                                                 : Vector2{};
            bot.headTurn_.Start(turnTo->transform().position(), beyond, bot.now_);
            bot.givenUp_.clear();
            return;
        }
        if (!goal) {
            return; // nothing left the tool can reach
        }
        if (!fingerDown) {
            if (bot.ReadyToTap(kRetapAfter)) {
                bot.hands_.ToolFingerTo(*goal);
                bot.lastToolAt_ = *goal;
            }
            return;
        }
        // Gliding there would take the tool over a piece that must stay: lift the
        // finger and put it down on the goal instead.
        const bool fingerAway = Vector2::Distance(finger, *goal) > kSameSpotPixels;
        if ((fineAim && fingerAway) || PassesAKeeper(bot, *tool, *view, finger + shift, *goal + shift)) {
            bot.hands_.LiftToolFinger();
            return;
        }
        bot.lastToolAt_ = finger;
        if (aimedAt != nullptr && !fineAim) {
            // Scrub round the piece a little, as a finger does.
            const float t = static_cast<float>(bot.now_) * kScrubTurnsPerSecond;
            *goal += Vector2{std::cos(t), std::sin(t)} * kScrubPixels;
        }
        GlideToolFinger(bot, *goal);
    }

    static void WalkToTheRegister(AutoPlayer& bot, const BotStep&)
    {
        if (const Transform* zone = BotEyes::Find(kRegisterZone)) {
            const Vector3 at = zone->position();
            if (bot.WalkTo({at.x, 0.0f, at.z}, kReach)) {
                bot.hands_.Stick({});
            }
        }
    }

    static void EnterTheRegister(AutoPlayer& bot, const BotStep&)
    {
        bot.hands_.Stick({});
        if (bot.ReadyToTap(kRetapAfter)) {
            bot.hands_.PressButton(CashRegisterHandler::kEnterButtonName);
        }
    }

    // Taps the card or the cash the front customer holds out, where it shows.
    static void TapThePayment(AutoPlayer& bot, const BotStep&)
    {
        const CashRegisterHandler* counter = BotEyes::RegisterView();
        const GameObject* payment = BotEyes::Tagged(CashRegisterHandler::kPaymentTag);
        // Where the card or note shows: the middle of what can be touched of it.
        const Collider* body = payment->GetComponent<Collider>();
        const Vector3 middle = payment->transform().TransformPoint(body != nullptr ? body->center : Vector3{});
        if (const auto at = BotEyes::OnScreen(counter->CashCamera, middle);
            at && bot.ReadyToTap(kRetapAfter)) {
            bot.hands_.Tap(*at);
        }
    }

    // Reads the change on the register's screen and counts it out, largest note first;
    // OK once the counted amount matches, UNDO when it went over.
    static void CountTheChange(AutoPlayer& bot, const BotStep&)
    {
        const auto change = bot.screen_.Number(UiNames::CashScreen, UiNames::CashReturn);
        const auto counted = bot.screen_.Number(UiNames::CashScreen, UiNames::CashGiving);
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
            if (ShownCents(counted.value_or(0.0)) == 0 && bot.slipDecidedFor_ != change_) {
                bot.slipDecidedFor_ = change_;
                if (note != kDenominations.begin() && bot.Decide(AutoPlayer::Choice::WrongNote)) {
                    --note;
                }
            }
            bot.TapButton(note->buttonName);
        }
    }

    // Reads the amount due on the terminal and types it; OK once the display shows it.
    static void TypeTheAmount(AutoPlayer& bot, const BotStep&)
    {
        const auto due = bot.screen_.Number(UiNames::CardScreen, UiNames::CardScreenText);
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
        const std::string* display = bot.screen_.Label(UiNames::CardScreen, UiNames::CardText);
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
    }
};

namespace {

using Acts = BotStepActs;

// First fit wins: what covers the screen, then the skip's popup (it lies over the
// message that its video did not come), the popups saying how an ad request went (they
// lie over the day's end), then the end of the day (its screen lies over the guide's
// last words), the guide's words and the popups with their buttons, then the register
// and the chair views, then the walk through the day, then waiting for the next screen.
constexpr auto kSteps = std::to_array<BotStep>({
    {"wait for the ad to close", "the game behind the full-screen ad", "", "", Acts::AdOnScreen, Acts::CloseTheAd},
    {"wait out the closing-up screen", "the end of the day behind it", "", UiNames::LoadingPopup, Acts::ObjectShown, Acts::Wait},
    // The settings popup covers the rest of the screen: it is closed before anything under it.
    {"close the settings", "the settings' X button", "", UiNames::SettingCloseButton, Acts::ButtonShown, Acts::Tap},
    {"accept the ads consent", "the ACCEPT button", SceneTable::MainMenu.name, UiNames::PolicyButton, Acts::ButtonShown,
     Acts::Tap},
    {"stay in the game", "the exit question's NO button", SceneTable::MainMenu.name, UiNames::NoBtn, Acts::ButtonShown, Acts::Tap},
    {"close the privacy policy", "the policy's OK button", SceneTable::MainMenu.name, UiNames::PolicyOkBtn, Acts::ButtonShown,
     Acts::Tap},
    {"leave the menu", "the PLAY button", SceneTable::MainMenu.name, UiNames::PlayBtn, Acts::ButtonShown, Acts::Tap},
    {"let the customer go", "the skip's LET GO button", "", UiNames::LetGoBtn, Acts::NoWayButLettingGo, Acts::Tap},
    {"go back to the grooming", "the skip's BACK button", "", UiNames::SkipNoBtn, Acts::SkipCameToNothing, Acts::BackToGrooming},
    {"close the no-internet message", "the OK button", "", UiNames::NoInternetCloseBtn, Acts::ButtonShown, Acts::Tap},
    {"close the no-video message", "the OK button", "", UiNames::AdNotAvailableCloseBtn, Acts::ButtonShown, Acts::Tap},
    {"collect the cash", "the COLLECT button", "", UiNames::GotCashCloseBtn, Acts::ButtonShown, Acts::Tap},
    {"answer the cash offer", "the offer's WATCH button", "", UiNames::WatchAdYesBtn, Acts::ButtonShown, Acts::AnswerTheCashOffer},
    {"finish the day", "the NEXT DAY button", "", UiNames::NextDayBtn, Acts::ButtonShown, Acts::FinishDay},
    {"read the guide's words", "the dialogue's NEXT button", "", UiNames::NextButton, Acts::ButtonShown, Acts::Tap},
    {"listen to the guide", "the guide's line typed out", "", UiNames::DialogueHolder, Acts::ObjectShown, Acts::Wait},
    {"close today's goal", "the LET'S GO! button", "", UiNames::ObjectiveCloseBtn, Acts::ButtonShown, Acts::Tap},
    {"close the unlock message", "the GREAT button", "", UiNames::CongratulationCloseBtn, Acts::ButtonShown, Acts::Tap},
    {"close the cash message", "the OK button", "", UiNames::NotEnoughCloseBtn, Acts::ButtonShown, Acts::Tap},
    {"count out the change", "the change on the register's screen", "", UiNames::CashOk, Acts::ButtonShown,
     Acts::CountTheChange},
    {"type the amount", "the amount on the card terminal", "", UiNames::CardOk, Acts::ButtonShown, Acts::TypeTheAmount},
    {"tap the payment", "the customer's card or cash", "", "", Acts::PaymentHeldOut, Acts::TapThePayment},
    {"leave the register", "the BACK button", "", UiNames::ExitCashRegister, Acts::RegisterEmpty, Acts::Tap},
    {"wait at the register", "a customer holding out card or cash", "", "", Acts::AtRegister, Acts::Wait},
    {"close the reference view", "the GOT IT button", "", UiNames::ReferenceCloseBtn, Acts::ButtonShown, Acts::Tap},
    {"finish the grooming", "the COMPLETE button", "", UiNames::CompleteBtn, Acts::ButtonShown, Acts::Tap},
    {"watch the ad to skip", "the WATCH button", "", UiNames::SkipYesBtn, Acts::ButtonShown, Acts::WatchToSkip},
    {"skip the customer", "the SKIP button", "", UiNames::SkipBtn, Acts::GroomingStalls, Acts::Tap},
    {"buy a tool variant", "the variant's buy button and the variant under it", "", "", Acts::WantsToBuy, Acts::BuyVariant},
    {"groom in a colour it cannot buy", "the cash for the colour the customer wants, or a video to skip them", "", "",
     Acts::WantedColourForSale, Acts::Groom},
    {"groom with the tool", "the percentage rising to 90 %", "", "", Acts::Working, Acts::Groom},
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
// When nothing else fits.
constexpr BotStep kWaitForCustomers{"wait for a customer", "a customer seated on a waiting sofa", "", "",
                                    Acts::PlayerShown, Acts::WaitForCustomers};
constexpr BotStep kWaitForScreen{"wait for the next screen", "the main menu or the shop", "", "", Acts::Always, Acts::Wait};

// The objects the bot looks up by name in a frame of play besides the step table's
// buttons: the labels' holders and the room's markers.
constexpr std::array<std::string_view, 8> kWatchedObjects{
    {UiNames::PercentagePill, UiNames::CashPanel, UiNames::DialogueHolder, UiNames::CashScreen, UiNames::CardScreen, UiNames::EnterCashRegister, kDoorMarker,
     kRegisterZone}};

// The step table's buttons and the objects above, sorted, for the bot's one look at the
// screen a frame.
struct WatchedNames {
    std::array<std::string_view, kSteps.size() + kWatchedObjects.size()> names{};
    std::size_t count = 0;
};

const WatchedNames& Watched()
{
    static const WatchedNames watched = [] {
        WatchedNames w;
        for (const BotStep& step : kSteps) {
            if (!step.button.empty()) {
                w.names[w.count++] = step.button;
            }
        }
        for (std::string_view object : kWatchedObjects) {
            w.names[w.count++] = object;
        }
        std::sort(w.names.begin(), w.names.begin() + static_cast<std::ptrdiff_t>(w.count));
        w.count = static_cast<std::size_t>(std::unique(w.names.begin(), w.names.begin() + static_cast<std::ptrdiff_t>(w.count)) -
                                           w.names.begin());
        return w;
    }();
    static_assert(kSteps.size() + kWatchedObjects.size() <= BotEyes::kMostWatched);
    return watched;
}

std::string Plural(int count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

} // namespace

AutoPlayer::AutoPlayer(const Options& options) : options_(options), choices_(options.seed)
{
    // Room for a full shop, so that a busy day grows nothing while it is played.
    stepsSeen_.reserve(kSteps.size() + 2);
    customers_.reserve(64);
    // A head carries several hundred pieces; the per-frame lists never grow in play.
    givenUp_.reserve(1024);
    keepers_.reserve(1024);
    onScreen_.reserve(1024);
    for (std::size_t kind = 0; kind < decisions_.size(); ++kind) {
        std::seed_seq stream{static_cast<std::uint32_t>(options.seed), static_cast<std::uint32_t>(options.seed >> 32),
                             static_cast<std::uint32_t>(kind)};
        decisions_[kind].seed(stream);
    }
}

bool AutoPlayer::Decide(Choice choice)
{
    static constexpr std::array<double Chances::*, kChoiceKinds> kChanceOf{
        &Chances::wrongNote, &Chances::settings,  &Chances::wrongPaint,   &Chances::skip,
        &Chances::buy,       &Chances::cashOffer, &Chances::declineOffer, &Chances::doubleCash};
    const auto kind = static_cast<std::size_t>(choice);
    const double chance = std::clamp(options_.chances.*kChanceOf[kind], 0.0, 1.0);
    return std::bernoulli_distribution(chance)(decisions_[kind]);
}

int AutoPlayer::Pick(Choice choice, int count)
{
    return std::uniform_int_distribution<int>(0, count - 1)(decisions_[static_cast<std::size_t>(choice)]);
}

void AutoPlayer::ForgetTheCustomer()
{
    skipDecided_ = false;
    skipThisOne_ = false;
    skipRefused_ = false;
    skipVideoAsked_ = false;
    skipCameToNothingAt_ = 0.0;
    paintDecided_ = false;
    wrongPaint_ = -1;
    wrongPaintSince_ = -1.0;
    buyDecided_ = false;
    wantedForSale_ = false;
    toBuy_ = nullptr;
    bought_ = nullptr;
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

std::string_view AutoPlayer::stepName() const { return step_ != nullptr ? step_->name : std::string_view{}; }

void AutoPlayer::Tick()
{
    if (done_ || stuck()) {
        hands_.LetGo();
        return;
    }
    const double now = Time::unscaledTimeAsDouble();
    now_ = now;
    BotEyes::Look(Watched().names.data(), Watched().count);
    struct LookEnds {
        ~LookEnds() { BotEyes::Forget(); }
    } lookEnds;
    screen_.Build();
    if (BotEyes::SceneName() != scene_) {
        scene_ = BotEyes::SceneName();
        enteredShop_ = false;
        dayCounted_ = false;
        picked_ = nullptr;
        lastPercentage_.clear();
        givenUp_.clear();
        stepsSeen_.clear();
        settingsDecided_ = false;
        cashOfferDecided_ = false;
        doubling_ = Doubling::Undecided;
        ForgetTheCustomer();
        MarkProgress();
    }
    // What the HUD showed last, while it showed: the close-up and the register hide it.
    if (const std::optional<double> cash = screen_.Number(UiNames::CashPanel, UiNames::CashText)) {
        cashSeen_ = *cash;
        regularDay_ = screen_.UiShows(UiNames::DayPopup);
    }
    // A customer in the chair: the grooming starts from nothing.
    const bool working = BotEyes::WorkingView() != nullptr;
    if (working && !wasWorking_) {
        lastPercentage_.clear();
        lastPercentAt_ = now;
        givenUp_.clear();
        mask_.Reset();
        headTurn_.Stop();
        turningHead_ = false;
        ForgetTheCustomer();
        // The HUD's cash, as the player last saw it: the working view hides the HUD.
        cashAtChair_ = cashSeen_;
    }
    wasWorking_ = working;
    // A picked customer queuing at the register or on the way out is no longer the bot's
    // to follow.
    if (const CashRegisterHandler* counter = BotEyes::Register(); picked_ != nullptr && counter != nullptr) {
        const auto& queue = counter->CharactersInRegister;
        if (picked_->goingOut() || std::find(queue.begin(), queue.end(), picked_) != queue.end()) {
            picked_ = nullptr;
        }
    }
    const BotStep* fits = Acts::PlayerShown(*this, kWaitForCustomers) ? &kWaitForCustomers : &kWaitForScreen;
    for (const BotStep& step : kSteps) {
        if ((step.scene.empty() || step.scene == scene_) && !Unanswered(step) && step.applies(*this, step)) {
            fits = &step;
            break;
        }
    }
    if (fits != step_) {
        step_ = fits;
        tapsUnanswered_ = 0;
        nextTapAt_ = now + std::uniform_real_distribution<double>(kMinReaction, kMaxReaction)(choices_);
        way_.clear();
        walkResumes_ = false;
        waitSide_ = 0.0f;
        hands_.LetGo();
        // Going round the same steps again is no progress; a step new to this scene is.
        if (std::find(stepsSeen_.begin(), stepsSeen_.end(), step_) == stepsSeen_.end()) {
            stepsSeen_.push_back(step_);
            MarkProgress();
        }
    }
    step_->act(*this, *step_);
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
        const std::string* shown = screen_.Label(kWatched[i].first, kWatched[i].second);
        const std::string_view text = shown != nullptr ? std::string_view(*shown) : std::string_view{};
        if (text != watchedLabels_[i]) {
            watchedLabels_[i] = text; // reuses the string's room unless the label grew
            MarkProgress();
        }
    }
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
    // What a player would see to tap, for whoever reads the report.
    std::string shown;
    for (const auto& object : Engine::current().activeScene().objects()) {
        if (const auto* button = object->activeInHierarchy() ? object->GetComponent<Button>() : nullptr;
            button != nullptr && button->IsInteractable()) {
            shown += (shown.empty() ? "" : ", ") + object->name();
        }
    }
    stuckReport_ += "; buttons on screen: " + (shown.empty() ? std::string("none") : shown);
    hands_.LetGo();
}

bool AutoPlayer::ReadyToTap(double wait)
{
    const double now = Time::unscaledTimeAsDouble();
    if (now < nextTapAt_) {
        return false;
    }
    nextTapAt_ = now + wait;
    return true;
}

bool AutoPlayer::TapButtonOf(const BotStep& step)
{
    hands_.Stick({});
    if (!ReadyToTap(kRetapAfter)) {
        return false;
    }
    // A button that does not answer a few taps lies under something else (a popup over
    // it): the bot leaves it alone for a while and deals with what is on top.
    if (++tapsUnanswered_ > kTapsBeforeLookingElsewhere) {
        unanswered_ = &step;
        unansweredUntil_ = now_ + kLookElsewhereSeconds;
        tapsUnanswered_ = 0;
        return false;
    }
    TapButton(step.button);
    return true;
}

bool AutoPlayer::Unanswered(const BotStep& step) const { return &step == unanswered_ && now_ < unansweredUntil_; }

void AutoPlayer::TapButton(std::string_view name)
{
    if (const ScreenView::ShownButton* button = screen_.Tappable(name)) {
        hands_.Tap(button->centre());
    }
}

bool AutoPlayer::WalkTo(Vector3 target, float reach, float reachOnceStuck)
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
    if (now_ < asideUntil_) {
        hands_.Stick(StickAlong(*player, asideWay_));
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
        nearerAt_ = now_;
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
        MarkProgress();
    }
    if (remaining < nearestLately_ - kNearerLately) {
        nearestLately_ = remaining;
        nearerAt_ = now_;
    }
    const float left = Flat(at, target);
    if (left <= reach) {
        nearerAt_ = now_; // standing there is not being held up
        hands_.Stick({});
        return true;
    }
    const double heldUp = now_ - nearerAt_;
    const bool nearEnough = left <= reachOnceStuck;
    if (nearEnough && heldUp > kHeldUpSeconds && heldUp <= kHeldUpSeconds + kTryFromHereSeconds) {
        hands_.Stick({});
        return true;
    }
    const Vector3 corner = way_[wayIndex_];
    if (heldUp > kHeldUpSeconds + (nearEnough ? kTryFromHereSeconds : 0.0)) {
        StartSteppingAside(at, corner - at);
        return false;
    }
    FaceTowards(corner, false);
    Vector3 way = corner - at;
    way.y = 0.0f;
    const float distance = std::max(way.magnitude(), 1e-4f);
    const float push = std::clamp(remaining / kSlowWithin, kSlowestPush, 1.0f);
    hands_.Stick(StickAlong(*player, way / distance) * push);
    return false;
}

void AutoPlayer::StartSteppingAside(Vector3 at, Vector3 ahead)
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
    BotEyes::Customers(customers_);
    for (const AICharacterControl* customer : customers_) {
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
    asideUntil_ = now_ + kAsideSeconds;
    way_.clear();
    walkResumes_ = true;
    hands_.Stick(StickAlong(*player, asideWay_));
}

bool AutoPlayer::FaceTowards(Vector3 point, bool pitchAtIt)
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
    hands_.DragLook({pixels(yawError), pixels(-pitchError)});
    return false;
}

void AutoPlayer::WalkToChair(bool stepUp)
{
    char name[32];
    std::snprintf(name, sizeof name, "SeatPlace%d", picked_->seatIndex);
    const Transform* place = BotEyes::Find(name);
    if (place == nullptr) {
        hands_.LetGo();
        return;
    }
    // Off to the side the customer does not come from, out of their way to the chair.
    if (waitSide_ == 0.0f) {
        waitSide_ = Vector3::Dot(picked_->transform().position() - place->position(), place->right()) > 0.0f ? -1.0f : 1.0f;
    }
    const Vector3 before =
        place->position() - place->forward() * kWaitBeforeSeat + place->right() * (waitSide_ * kWaitAside);
    if (WalkTo(stepUp ? place->position() : before, kReach)) {
        FaceTowards(place->position() + place->forward(), false);
    }
}

void AutoPlayer::ReadDayEnd()
{
    ++daysFinished_;
    customersServed_ += static_cast<int>(screen_.Number(UiNames::CustomersRow, UiNames::ResultAmount).value_or(0.0));
    cashEarned_ += screen_.Number(UiNames::EarnedRow, UiNames::ResultAmount).value_or(0.0);
    MarkProgress();
}

std::string AutoPlayer::Summary(double wallSeconds) const
{
    char line[256];
    std::snprintf(line, sizeof line, "autoplay: %s, %s served, %.2f $ earned, %.1f s game time, %.2f s wall time",
                  Plural(daysFinished_, "day", "days").c_str(),
                  Plural(customersServed_, "customer", "customers").c_str(), cashEarned_,
                  Time::unscaledTimeAsDouble(), wallSeconds);
    return line;
}

} // namespace bd
