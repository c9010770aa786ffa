#include "bot/GroomPlay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "base/UiNames.h"
#include "bot/BotEyes.h"
#include "bot/BotMind.h"
#include "bot/CloseUpSight.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/kits/paint/PaintableSurface.h"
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
// A skip that brought no reward (no video came, or it was closed before its end) is tried
// again this soon while the percentage still stands: a player who closed the video too
// early taps SKIP again rather than wait.
constexpr double kSkipAgainAfter = 5.0;
// Turning the head: screen pixels of the finger per degree of turn, and the most it
// moves in one frame.
constexpr float kPixelsPerDegree = 5.0f;
constexpr float kMostPixelsPerFrame = 40.0f;

int ShownCents(double amount) { return static_cast<int>(std::lround(amount * 100.0)); }


// The variant choices of the tool's bar, as the screen shows them, and the ring that
// shows around the one chosen.
constexpr std::array<std::string_view, 4> kChoices{{"Choice0", "Choice1", "Choice2", "Choice3"}};
constexpr std::array<std::string_view, 4> kChosen{{"Choice0Selected", "Choice1Selected", "Choice2Selected", "Choice3Selected"}};
// The variant panels of colours for hair and for a face mask.
constexpr std::string_view kPaintColours = "PaintColours";
constexpr std::string_view kMaskColours = "MaskColours";

// A variant choice on screen: its button and, while it is locked, the buy button over it
// and the price that shows on it.
struct ShownChoice {
    const ScreenView::ShownButton* choice = nullptr;
    const ScreenView::ShownButton* lock = nullptr;
    std::optional<double> price;
};

// The buy button lying over a choice on the screen, or null.
const ScreenView::ShownButton* LockOver(const ScreenView& screen, const ScreenView::ShownButton& choice)
{
    for (const ScreenView::ShownButton& button : screen.buttons()) {
        if (button.name.starts_with(UiNames::UnlockPrefix) && choice.rect.Contains(button.centre())) {
            return &button;
        }
    }
    return nullptr;
}

// Choice `index` of the variant panel on show, when it takes a tap (a locked one takes it
// on the buy button over it).
ShownChoice ChoiceShown(const ScreenView& screen, int index)
{
    ShownChoice shown;
    const ScreenView::ShownButton* choice = screen.Shown(kChoices[static_cast<std::size_t>(index)]);
    if (choice == nullptr || !choice->button->IsInteractable()) {
        return shown;
    }
    shown.choice = choice;
    shown.lock = LockOver(screen, *choice);
    shown.price = shown.lock != nullptr ? screen.Number(shown.lock->name, UiNames::UnlockPrice) : std::nullopt;
    return shown;
}

bool Affordable(const ShownChoice& shown, double cash) { return shown.price && ShownCents(*shown.price) <= ShownCents(cash); }

bool Chosen(const ScreenView& screen, int index) { return screen.UiShows(kChosen[static_cast<std::size_t>(index)]); }

// The colour of the chosen choice's swatch, as drawn.
std::optional<Color> ChosenColour(const ScreenView& screen)
{
    for (int i = 0; i < static_cast<int>(kChoices.size()); ++i) {
        if (Chosen(screen, i)) {
            return screen.Colour(kChoices[static_cast<std::size_t>(i)], "Swatch");
        }
    }
    return std::nullopt;
}

// The choice whose swatch has the colour the WANTED chip shows, or -1.
int WantedChoice(const ScreenView& screen)
{
    const std::optional<Color> wanted = screen.Colour(UiNames::ReferenceInset, UiNames::WantedSwatch);
    if (!wanted) {
        return -1;
    }
    int best = -1;
    float nearest = 0.01f; // the same colour, drawn alike
    for (int i = 0; i < static_cast<int>(kChoices.size()); ++i) {
        if (const std::optional<Color> chip = screen.Colour(kChoices[static_cast<std::size_t>(i)], "Swatch")) {
            const float apart = std::fabs(chip->r - wanted->r) + std::fabs(chip->g - wanted->g) + std::fabs(chip->b - wanted->b);
            if (apart < nearest) {
                nearest = apart;
                best = i;
            }
        }
    }
    return best;
}

// A button of the screen by what it is, or null when it no longer shows.
const ScreenView::ShownButton* ShownAs(const ScreenView& screen, const Button* button)
{
    for (const ScreenView::ShownButton& shown : screen.buttons()) {
        if (shown.button == button) {
            return &shown;
        }
    }
    return nullptr;
}

// Whether the close-up shows the head at a screen point: a finger put down there
// takes the tool instead of turning the view.
bool HeadShownAt(const CloseUpSight& sight, Vector2 at)
{
    RaycastHit hit;
    return sight.camera != nullptr &&
           Physics::Raycast(sight.camera->ScreenPointToRay({at.x, at.y, 0.0f}), hit, sight.reach, sight.headLayers);
}

// Where a finger goes down to turn the view: beside the head at its height, on the
// side with room, clear of the head by a margin so the drag's first step stays off it.
Vector2 BesideTheHead(const CloseUpSight& sight)
{
    const Vector2 screen = Canvas::screenSize();
    const Vector2 middle = screen * 0.5f;
    const float step = screen.y * 0.03f;
    for (float side : {1.0f, -1.0f}) {
        for (float x = 0.0f; x < screen.x * 0.45f; x += step) {
            const Vector2 at{middle.x + side * x, middle.y};
            if (!HeadShownAt(sight, at)) {
                return {at.x + side * step * 2.0f, at.y};
            }
        }
    }
    return {screen.x * 0.9f, middle.y};
}

} // namespace

// The close-up's steps: what it shows and what the bot does about it.
struct GroomSteps {
    static bool Working(BotMind& bot, const BotStep&) { return GroomPlay::CloseUpOpen(bot.screen); }
    // The customer wants a colour for sale beyond the cash and no video came to skip
    // them: nothing but another try at the skip now and then can move on.
    static bool WantedColourForSale(BotMind& bot, const BotStep&)
    {
        return GroomPlay::CloseUpOpen(bot.screen) && bot.groom.wantedForSale_ && bot.groom.skipRefused_;
    }
    // Skipping the customer: on a regular day now and then (as the seed has it), when the
    // wanted colour is for sale beyond the cash, or when the grooming has not moved on for
    // a while (counted again from a skip that no video came for).
    static bool GroomingStalls(BotMind& bot, const BotStep& step)
    {
        if (!GroomPlay::CloseUpOpen(bot.screen) || bot.screen.Tappable(step.button) == nullptr) {
            return false;
        }
        if (!bot.groom.skipDecided_) {
            bot.groom.skipDecided_ = true;
            bot.groom.skipThisOne_ = bot.regularDay && bot.Decide(BotChoice::Skip);
        }
        if (bot.groom.skipThisOne_) {
            return true;
        }
        const bool triedInVain = bot.groom.skipCameToNothingAt_ > bot.groom.lastPercentAt_;
        return triedInVain ? bot.now - bot.groom.skipCameToNothingAt_ > kSkipAgainAfter
                           : bot.now - bot.groom.lastPercentAt_ > kGiveUpGrooming;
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
        if (!GroomPlay::CloseUpOpen(bot.screen)) {
            return false;
        }
        if (!bot.groom.buyDecided_ && bot.screen.Shown(kChoices[0]) != nullptr) {
            bot.groom.buyDecided_ = true;
            std::array<const Button*, kChoices.size()> forSale{};
            std::size_t count = 0;
            for (int i = 0; i < static_cast<int>(kChoices.size()); ++i) {
                const ShownChoice shown = ChoiceShown(bot.screen, i);
                if (shown.lock != nullptr && shown.lock->button->IsInteractable() && Affordable(shown, bot.groom.cashAtChair_)) {
                    forSale[count++] = shown.lock->button;
                }
            }
            if (count > 0 && bot.Decide(BotChoice::Buy)) {
                bot.groom.toBuy_ = forSale[static_cast<std::size_t>(bot.Pick(BotChoice::Buy, static_cast<int>(count)))];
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
        if (const ScreenView::ShownButton* lock = ShownAs(bot.screen, bot.groom.toBuy_)) {
            bot.hands.Tap(lock->centre());
            bot.groom.cashAtChair_ -= bot.screen.Number(lock->name, UiNames::UnlockPrice).value_or(0.0);
            bot.groom.bought_ = nullptr;
            for (const std::string_view name : kChoices) {
                const ScreenView::ShownButton* choice = bot.screen.Shown(name);
                if (choice != nullptr && choice->rect.Contains(lock->centre())) {
                    bot.groom.bought_ = choice->button;
                }
            }
            bot.groom.toBuy_ = nullptr;
            return;
        }
        bot.groom.toBuy_ = nullptr;
        if (const ScreenView::ShownButton* choice = ShownAs(bot.screen, bot.groom.bought_);
            choice != nullptr && LockOver(bot.screen, *choice) == nullptr) {
            bot.hands.Tap(choice->centre());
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
        if (!GroomPlay::CloseUpOpen(bot.screen)) {
            return false;
        }
        int wanted = WantedChoice(bot.screen);
        if (wanted < 0) {
            return false;
        }
        if (bot.screen.UiShows(kPaintColours)) {
            if (!bot.groom.paintDecided_) {
                bot.groom.paintDecided_ = true;
                if (bot.Decide(BotChoice::WrongPaint)) {
                    bot.groom.wrongPaint_ = AnotherFreeColour(bot, wanted);
                }
            }
            if (bot.groom.wrongPaint_ >= 0) {
                if (bot.groom.wrongPaintSince_ < 0.0 && Chosen(bot.screen, bot.groom.wrongPaint_)) {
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
        }
        if (Chosen(bot.screen, wanted)) {
            return false;
        }
        const ShownChoice shown = ChoiceShown(bot.screen, wanted);
        if (shown.choice == nullptr) {
            return false;
        }
        if (shown.lock != nullptr && !Affordable(shown, bot.groom.cashAtChair_)) {
            bot.groom.wantedForSale_ = true;
            if (!bot.groom.skipRefused_) {
                bot.groom.skipThisOne_ = true;
            }
            return false;
        }
        bot.hands.LiftToolFinger();
        if (bot.ReadyToTap(kRetapAfter)) {
            bot.hands.Tap(shown.choice->centre());
        }
        return true;
    }

    // A paint colour other than `wanted` that is free to choose (not for sale), drawn by
    // the seed; -1 when there is none.
    static int AnotherFreeColour(BotMind& bot, int wanted)
    {
        std::array<int, kChoices.size()> free{};
        int count = 0;
        for (int i = 0; i < static_cast<int>(kChoices.size()); ++i) {
            const ShownChoice shown = i != wanted ? ChoiceShown(bot.screen, i) : ShownChoice{};
            if (shown.choice != nullptr && shown.lock == nullptr) {
                free[static_cast<std::size_t>(count++)] = i;
            }
        }
        return count > 0 ? free[static_cast<std::size_t>(bot.Pick(BotChoice::WrongPaint, count))] : -1;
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
    static void TurnTheHead(BotMind& bot, const CloseUpSight& sight, Vector2 degrees)
    {
        if (!bot.groom.turningHead_) {
            bot.groom.turningHead_ = true;
            bot.hands.LiftToolFinger();
            return;
        }
        const Vector2 screen = Canvas::screenSize();
        if (!bot.hands.toolFingerDown()) {
            bot.groom.turnHome_ = BesideTheHead(sight);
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
    static void BrushTheMask(BotMind& bot, const CloseUpSight& sight)
    {
        // The mask on the chair's head, and the colour the brush paints: the chosen choice's.
        const GameObject* mask = bot.groom.pieces_.MaskOfTheChairsHead(bot);
        const std::optional<Color> brush = ChosenColour(bot.screen);
        MaskPainting::View look;
        look.mask = mask != nullptr ? mask->GetComponent<PaintableSurface>() : nullptr;
        look.brush = brush ? Rgba8::From(Color(brush->r, brush->g, brush->b, 1.0f)) : Rgba8{};
        look.camera = sight.camera;
        look.head = sight.head;
        look.headLayers = sight.headLayers;
        look.reach = sight.reach;
        look.fingerShift = {}; // the brush lands right under the finger
        look.brushAim = bot.hands.toolFingerDown() && !bot.groom.turningHead_ ? bot.hands.toolFingerAt() + look.fingerShift
                                                                          : Canvas::screenSize() * 0.5f;
        const MaskPainting::Move move = bot.groom.mask_.Next(look, bot.now);
        if (move.turnBy) {
            TurnTheHead(bot, sight, *move.turnBy);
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
            // A finger put down on the head takes the brush there.
            if (bot.ReadyToTap(kRetapAfter)) {
                bot.hands.ToolFingerTo(*move.brushTo);
            }
            return;
        }
        GlideToolFinger(bot, *move.brushTo);
    }

    static void Groom(BotMind& bot, const BotStep&)
    {
        bot.walk.ForgetPicked();
        if (const std::string* percent = bot.screen.Label(UiNames::PercentagePill, UiNames::PercentageText);
            percent != nullptr && *percent != bot.groom.lastPercentage_) {
            bot.groom.lastPercentage_ = *percent;
            bot.groom.lastPercentAt_ = bot.now;
            bot.MarkProgress();
        }
        if (ChooseWhatTheReferenceShows(bot)) {
            return;
        }
        CloseUpSight sight;
        if (!bot.groom.LookAtTheCloseUp(bot, sight)) {
            bot.hands.LetGo();
            return;
        }
        if (bot.screen.UiShows(kMaskColours)) {
            BrushTheMask(bot, sight);
            return;
        }
        bot.groom.pieces_.Cut(bot, sight);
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

bool GroomPlay::CloseUpOpen(const ScreenView& screen)
{
    return screen.DrawsThrough(UiNames::SeatCamera) || screen.DrawsThrough(UiNames::ReferenceCamera);
}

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
    headSeen_ = nullptr;
    framesToolLetGo_ = 0;
    ForgetTheCustomer();
    cashAtChair_ = cash;
}

void GroomPlay::GlideToolFinger(BotMind& bot, Vector2 goal) { GroomSteps::GlideToolFinger(bot, goal); }

void GroomPlay::TurnTheHead(BotMind& bot, const CloseUpSight& sight, Vector2 degrees)
{
    GroomSteps::TurnTheHead(bot, sight, degrees);
}

bool GroomPlay::LookAtTheCloseUp(BotMind& bot, CloseUpSight& sight)
{
    const Camera* camera = bot.screen.viewCamera();
    if (camera == nullptr || camera->gameObject().name() != UiNames::SeatCamera) {
        return false;
    }
    sight.camera = camera;
    sight.view = &camera->gameObject();
    const Vector2 middle = Canvas::screenSize() * 0.5f;
    if (RaycastHit hit; Physics::Raycast(camera->ScreenPointToRay({middle.x, middle.y, 0.0f}), hit, sight.reach, sight.headLayers)) {
        headSeen_ = hit.collider;
    }
    sight.head = headSeen_;
    // The tool hangs in the view's corner while no finger holds it; held, it moves with
    // the finger (and its working end onto the face). Where it rests is taken only once
    // the finger has been off it for a few frames, after the tool went back.
    constexpr int kFramesToRest = 3;
    constexpr float kMovedPixels = 2.0f;
    const ScreenView::LayerSight tool = bot.screen.LayerInView(PhysicsLayers::Tool, *sight.view);
    if (!bot.hands.toolFingerDown()) {
        if (++framesToolLetGo_ >= kFramesToRest) {
            toolRestAt_ = tool.middle;
            toolRestParts_ = tool.count;
        }
        return true;
    }
    framesToolLetGo_ = 0;
    sight.toolHeld = tool.count != toolRestParts_ || Vector2::Distance(tool.middle, toolRestAt_) > kMovedPixels;
    return true;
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
