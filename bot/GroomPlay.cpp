#include "bot/GroomPlay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "base/UiNames.h"
#include "bot/BotEyes.h"
#include "bot/BotMind.h"
#include "game/customers/Style.h"
#include "game/customers/StyleHandler.h"
#include "game/grooming/DragObjectWithMouse.h"
#include "game/grooming/SeatHandling.h"
#include "game/grooming/WorkingAreaController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/kits/paint/PaintableSurface.h"
#include "platform/kits/paint/SpherePainter.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace bd {
namespace {

// A paint colour the customer did not ask for is tried this long: long enough to see the
// hair take it while the percentage stays.
constexpr double kWrongPaintSeconds = 3.0;
// The tool finger glides this fast over the screen.
constexpr float kToolPixelsPerSecond = 900.0f;
// Turning the head for the mask: the drag closes this share of the way each frame (the
// orbit turns about as far per pixel as the first-person look), and the finger is put
// back in the middle before it goes this far (of the screen height) from it.
constexpr float kTurnGain = 0.5f;
constexpr float kTurnFingerRoom = 0.3f;
// The grooming is given up (skipped by a rewarded ad) when its percentage has not moved
// for this long.
constexpr double kGiveUpGrooming = 20.0;
// Turning the head: screen pixels of the finger per degree of turn, and the most it
// moves in one frame.
constexpr float kPixelsPerDegree = 5.0f;
constexpr float kMostPixelsPerFrame = 40.0f;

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

// Whether the close-up shows the head at a screen point: a finger put down there
// takes the tool instead of turning the view.
bool HeadShownAt(const DragObjectWithMouse& tool, Vector2 at)
{
    RaycastHit hit;
    return tool.mainCamera != nullptr &&
           Physics::Raycast(tool.mainCamera->ScreenPointToRay({at.x, at.y, 0.0f}), hit, DragObjectWithMouse::kFaceReach,
                            tool.LayerMaskForMachine);
}

// Where a finger goes down to turn the view: beside the head at its height, on the
// side with room, clear of the head by a margin so the drag's first step stays off it.
Vector2 BesideTheHead(const DragObjectWithMouse& tool)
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

} // namespace

// The close-up's steps: what it shows and what the bot does about it.
struct GroomSteps {
    static bool Working(BotMind&, const BotStep&) { return BotEyes::WorkingView() != nullptr; }
    // The customer wants a colour for sale beyond the cash and no video came to skip
    // them: nothing but another try at the skip now and then can move on.
    static bool WantedColourForSale(BotMind& bot, const BotStep&)
    {
        return BotEyes::WorkingView() != nullptr && bot.groom.wantedForSale_ && bot.groom.skipRefused_;
    }
    // Skipping the customer: on a regular day now and then (as the seed has it), when the
    // wanted colour is for sale beyond the cash, or when the grooming has not moved on for
    // a while (counted again from a skip that no video came for).
    static bool GroomingStalls(BotMind& bot, const BotStep& step)
    {
        if (BotEyes::WorkingView() == nullptr || bot.screen.Tappable(step.button) == nullptr) {
            return false;
        }
        if (!bot.groom.skipDecided_) {
            bot.groom.skipDecided_ = true;
            bot.groom.skipThisOne_ = bot.regularDay && bot.Decide(BotChoice::Skip);
        }
        return bot.groom.skipThisOne_ || bot.now - std::max(bot.groom.lastPercentAt_, bot.groom.skipCameToNothingAt_) > kGiveUpGrooming;
    }
    // The skip's video was asked for and did not play (no network, no video): the skip
    // popup is still up.
    static bool SkipCameToNothing(BotMind& bot, const BotStep& step)
    {
        return bot.groom.skipVideoAsked_ && bot.screen.Tappable(step.button) != nullptr;
    }
    // The skip's video did not play and the bot skipped because it could not finish (not
    // by a whim of the seed): the customer is let go, unpaid.
    static bool NoWayButLettingGo(BotMind& bot, const BotStep& step)
    {
        return bot.groom.skipVideoAsked_ && !bot.groom.skipThisOne_ && bot.screen.Tappable(step.button) != nullptr;
    }
    // Once a customer sits, the bot may (as the seed has it) buy one locked variant on the
    // tool's bar that its cash pays for; then it takes the variant it uncovered.
    static bool WantsToBuy(BotMind& bot, const BotStep&)
    {
        const WorkingAreaController* area = BotEyes::WorkingView();
        if (area == nullptr) {
            return false;
        }
        const GameObject* bar = ShownVariants(*area);
        if (!bot.groom.buyDecided_ && bar != nullptr) {
            bot.groom.buyDecided_ = true;
            std::array<const Button*, 8> forSale{};
            std::size_t count = 0;
            for (const Transform* child : bar->transform().children()) {
                const Button* choice = child->gameObject().GetComponent<Button>();
                const Button* lock = choice != nullptr && child->gameObject().activeInHierarchy() ? LockOn(*choice) : nullptr;
                if (lock != nullptr && lock->IsInteractable() && Affordable(*lock, bot.groom.cashAtChair_) && count < forSale.size()) {
                    forSale[count++] = lock;
                }
            }
            if (count > 0 && bot.Decide(BotChoice::Buy)) {
                bot.groom.toBuy_ = forSale[bot.Pick(BotChoice::Buy, static_cast<int>(count))];
            }
        }
        return bot.groom.toBuy_ != nullptr || bot.groom.bought_ != nullptr;
    }
    static void Wait(BotMind& bot, const BotStep&) { bot.hands.LetGo(); }
    // Taps the buy button chosen, then the variant it uncovered once the congratulation
    // is closed; a buy button still there then (the cash fell short) is let be.
    static void BuyVariant(BotMind& bot, const BotStep&)
    {
        bot.hands.LiftToolFinger();
        if (!bot.ReadyToTap(kRetapAfter)) {
            return;
        }
        if (const Button* lock = bot.groom.toBuy_) {
            bot.hands.Tap(BotEyes::ScreenPlace(*lock));
            bot.groom.cashAtChair_ -= PriceOn(*lock).value_or(0.0);
            const Transform* under = lock->transform().parent();
            bot.groom.bought_ = under != nullptr ? under->gameObject().GetComponent<Button>() : nullptr;
            bot.groom.toBuy_ = nullptr;
            return;
        }
        if (bot.groom.bought_ != nullptr && LockOn(*bot.groom.bought_) == nullptr) {
            bot.hands.Tap(BotEyes::ScreenPlace(*bot.groom.bought_));
        }
        bot.groom.bought_ = nullptr;
    }
    static void WatchToSkip(BotMind& bot, const BotStep& step)
    {
        if (bot.TapButtonOf(step)) {
            bot.groom.skipVideoAsked_ = true;
        }
    }
    // Back to the grooming, for a while before trying the skip again (a skip the seed
    // chose is not tried again for this customer).
    static void BackToGrooming(BotMind& bot, const BotStep& step)
    {
        if (bot.TapButtonOf(step)) {
            bot.groom.skipVideoAsked_ = false;
            bot.groom.skipCameToNothingAt_ = bot.now;
            bot.groom.skipThisOne_ = false;
            bot.groom.skipRefused_ = true;
        }
    }

    // The reference shows a mask colour or a hair colour: the bot picks it on the tool's
    // bar first; on a hair colour it may (as the seed has it) first paint a while in
    // another colour and see the percentage stay. A wanted colour for sale beyond the cash
    // leaves only a skip. True while it picks.
    static bool ChooseWhatTheReferenceShows(BotMind& bot)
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
            if (!bot.groom.paintDecided_) {
                bot.groom.paintDecided_ = true;
                if (bot.Decide(BotChoice::WrongPaint)) {
                    bot.groom.wrongPaint_ = AnotherFreeColour(bot, *area, wanted, static_cast<int>(colours.size()));
                }
            }
            if (bot.groom.wrongPaint_ >= 0) {
                if (bot.groom.wrongPaintSince_ < 0.0 && area->paintColor == colours[static_cast<std::size_t>(bot.groom.wrongPaint_)]) {
                    bot.groom.wrongPaintSince_ = bot.now;
                }
                if (bot.groom.wrongPaintSince_ < 0.0 || bot.now - bot.groom.wrongPaintSince_ < kWrongPaintSeconds) {
                    wanted = bot.groom.wrongPaint_;
                } else {
                    // Seen: the hair takes the colour and the percentage stays. The pieces
                    // left alone meanwhile are worth another go in the right one.
                    bot.groom.wrongPaint_ = -1;
                    bot.groom.pieces_.LookAgain();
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
        if (const Button* lock = LockOn(*choice); lock != nullptr && !Affordable(*lock, bot.groom.cashAtChair_)) {
            bot.groom.wantedForSale_ = true;
            if (!bot.groom.skipRefused_) {
                bot.groom.skipThisOne_ = true;
            }
            return false;
        }
        bot.hands.LiftToolFinger();
        if (bot.ReadyToTap(kRetapAfter)) {
            bot.hands.Tap(BotEyes::ScreenPlace(*choice));
        }
        return true;
    }

    // A paint colour other than `wanted` that is free to choose (not for sale), drawn by
    // the seed; -1 when there is none.
    static int AnotherFreeColour(BotMind& bot, const WorkingAreaController& area, int wanted, int colours)
    {
        std::array<int, 8> free{};
        int count = 0;
        for (int i = 0; i < colours && count < static_cast<int>(free.size()); ++i) {
            const Button* choice = i != wanted ? VariantChoice(area, i) : nullptr;
            if (choice != nullptr && LockOn(*choice) == nullptr) {
                free[static_cast<std::size_t>(count++)] = i;
            }
        }
        return count > 0 ? free[static_cast<std::size_t>(bot.Pick(BotChoice::WrongPaint, count))] : -1;
    }

    static void GrabTheTool(BotMind& bot, const DragObjectWithMouse& tool, const GameObject& view)
    {
        const Collider* body = tool.GetComponent<Collider>();
        const Vector3 middle = tool.transform().TransformPoint(body != nullptr ? body->center : Vector3{});
        if (const auto at = BotEyes::OnScreen(&view, middle); at && bot.ReadyToTap(kRetapAfter)) {
            bot.hands.ToolFingerTo(*at);
        }
    }

    // The finger holding the tool glides towards `goal` at a hand's pace.
    static void GlideToolFinger(BotMind& bot, Vector2 goal)
    {
        const Vector2 finger = bot.hands.toolFingerAt();
        const Vector2 way = goal - finger;
        const float step = kToolPixelsPerSecond * Time::unscaledDeltaTime();
        bot.hands.ToolFingerTo(way.magnitude() <= step ? goal : finger + way.normalized() * step);
    }

    // A finger dragged over empty screen turns the close-up round the head, by so many
    // degrees' worth of drag; the tool is put down first. The drag starts beside the
    // head: one that starts on it moves the tool.
    static void TurnTheHead(BotMind& bot, const DragObjectWithMouse& tool, Vector2 degrees)
    {
        if (!bot.groom.turningHead_) {
            bot.groom.turningHead_ = true;
            bot.hands.LiftToolFinger();
            return;
        }
        const Vector2 screen = Canvas::screenSize();
        if (!bot.hands.toolFingerDown()) {
            bot.groom.turnHome_ = BesideTheHead(tool);
            bot.hands.ToolFingerTo(bot.groom.turnHome_);
            return;
        }
        const Vector2 middle = bot.groom.turnHome_;
        const auto pixels = [](float d) {
            return std::clamp(d * kPixelsPerDegree * kTurnGain, -kMostPixelsPerFrame, kMostPixelsPerFrame);
        };
        const Vector2 next = bot.hands.toolFingerAt() + Vector2{pixels(degrees.x), pixels(degrees.y)};
        if (Vector2::Distance(next, middle) > screen.y * kTurnFingerRoom) {
            bot.hands.LiftToolFinger(); // and put back in the middle next frame
            return;
        }
        bot.hands.ToolFingerTo(next);
    }

    // A mask to brush on: the brush goes where the mask does not show its colour yet,
    // nearest first, and the head is turned when what is left faces away.
    static void BrushTheMask(BotMind& bot, const DragObjectWithMouse& tool, const GameObject& view)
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
        look.brushAim = bot.hands.toolFingerDown() && !bot.groom.turningHead_ ? bot.hands.toolFingerAt() + look.fingerShift
                                                                          : Canvas::screenSize() * 0.5f;
        const MaskPainting::Move move = bot.groom.mask_.Next(look, bot.now);
        if (move.turnBy) {
            TurnTheHead(bot, tool, *move.turnBy);
            return;
        }
        if (bot.groom.turningHead_) {
            bot.groom.turningHead_ = false;
            bot.hands.LiftToolFinger();
            return;
        }
        if (!move.brushTo) {
            return;
        }
        if (!bot.hands.toolFingerDown()) {
            GrabTheTool(bot, tool, view);
            return;
        }
        GlideToolFinger(bot, *move.brushTo);
    }

    static void Groom(BotMind& bot, const BotStep&)
    {
        bot.walk.picked = nullptr;
        const DragObjectWithMouse* tool = BotEyes::Tool();
        const GameObject* view = tool != nullptr && tool->mainCamera != nullptr ? &tool->mainCamera->gameObject() : nullptr;
        if (view == nullptr) {
            bot.hands.LetGo();
            return;
        }
        if (const std::string* percent = bot.screen.Label(UiNames::PercentagePill, UiNames::PercentageText);
            percent != nullptr && *percent != bot.groom.lastPercentage_) {
            bot.groom.lastPercentage_ = *percent;
            bot.groom.lastPercentAt_ = bot.now;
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
        bot.groom.pieces_.Cut(bot, *tool, *view, seated);
    }
};

namespace {

using Acts = GroomSteps;
using Common = CommonSteps;

// The skip's popup lies over the message that its video did not come: it comes before
// the day's popups.
constexpr auto kSkipPopupSteps = std::to_array<BotStep>({
    {"let the customer go", "the skip's LET GO button", "", UiNames::LetGoBtn, Acts::NoWayButLettingGo, Common::Tap},
    {"go back to the grooming", "the skip's BACK button", "", UiNames::SkipNoBtn, Acts::SkipCameToNothing, Acts::BackToGrooming},
});

constexpr auto kSteps = std::to_array<BotStep>({
    {"close the reference view", "the GOT IT button", "", UiNames::ReferenceCloseBtn, Common::ButtonShown, Common::Tap},
    {"finish the grooming", "the COMPLETE button", "", UiNames::CompleteBtn, Common::ButtonShown, Common::Tap},
    {"watch the ad to skip", "the WATCH button", "", UiNames::SkipYesBtn, Common::ButtonShown, Acts::WatchToSkip},
    {"skip the customer", "the SKIP button", "", UiNames::SkipBtn, Acts::GroomingStalls, Common::Tap},
    {"buy a tool variant", "the variant's buy button and the variant under it", "", "", Acts::WantsToBuy, Acts::BuyVariant},
    {"groom in a colour it cannot buy", "the cash for the colour the customer wants, or a video to skip them", "", "",
     Acts::WantedColourForSale, Acts::Groom},
    {"groom with the tool", "the percentage rising to 90 %", "", "", Acts::Working, Acts::Groom},
});

} // namespace

std::span<const BotStep> GroomPlay::SkipPopupSteps() { return kSkipPopupSteps; }
std::span<const BotStep> GroomPlay::Steps() { return kSteps; }

void GroomPlay::ForgetTheCustomer()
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

void GroomPlay::Start(double now, double cash)
{
    lastPercentage_.clear();
    lastPercentAt_ = now;
    pieces_.Reset();
    mask_.Reset();
    turningHead_ = false;
    ForgetTheCustomer();
    cashAtChair_ = cash;
}

void GroomPlay::GrabTheTool(BotMind& bot, const DragObjectWithMouse& tool, const GameObject& view)
{
    GroomSteps::GrabTheTool(bot, tool, view);
}

void GroomPlay::GlideToolFinger(BotMind& bot, Vector2 goal) { GroomSteps::GlideToolFinger(bot, goal); }

void GroomPlay::TurnTheHead(BotMind& bot, const DragObjectWithMouse& tool, Vector2 degrees)
{
    GroomSteps::TurnTheHead(bot, tool, degrees);
}

bool GroomPlay::StopTurning(BotMind& bot)
{
    if (!turningHead_) {
        return false;
    }
    turningHead_ = false;
    bot.hands.LiftToolFinger();
    return true;
}

} // namespace bd
