#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bot/BotHands.h"
#include "bot/HeadTurn.h"
#include "bot/MaskPainting.h"
#include "bot/ScreenView.h"
#include "platform/math/Vector3.h"
#include "platform/nav/NavMeshPath.h"

namespace bd {

class AICharacterControl;
class Button;
class RemoveBeard;
class Engine;
struct BotStep;

// The autoplay bot (--autoplay): plays the game from the splash screen on, the way a
// person does. Each frame, during the Input phase, it looks at the screen (BotEyes),
// takes the first entry of its step table that fits what it sees, and acts through a
// player's inputs (BotHands). It never calls game code or writes game state. It counts
// finished days and what the end-of-day screen says, stops after `days` of them, and
// gives up when nothing moved on for `patience` seconds of game time, saying where.
// Made and attached by the Runtime; the runners print its summary at the end.
class AutoPlayer {
public:
    // How often, as the seed has it, the bot does what a person now and then does. Each
    // kind of choice draws from its own stream of the seed, so a seed's choices stay put
    // when the play around them changes.
    struct Chances {
        double wrongNote = 0.3;    // payments whose first note is one too large, then undone
        double settings = 0.5;     // days it opens and closes the settings while waiting
        double wrongPaint = 0.35;  // hair-colour customers first painted in another colour
        double skip = 0.1;         // regular-day customers skipped through a rewarded ad
        double buy = 0.5;          // customers at whose chair it buys a locked variant it can pay for
        double cashOffer = 0.35;   // regular days it opens the +100 $ offer while waiting
        double declineOffer = 0.25; // opened offers it turns down
        double doubleCash = 0.5;   // day ends at which it asks for 2X cash
    };
    enum class Choice { WrongNote, Settings, WrongPaint, Skip, Buy, CashOffer, DeclineOffer, DoubleCash };
    static constexpr std::size_t kChoiceKinds = 8;

    struct Options {
        std::uint64_t seed = 1;
        Chances chances;
        std::optional<int> days;  // stop after this many finished days (the tutorial counts)
        double patience = 120.0;  // seconds of game time without progress before giving up
    };

    explicit AutoPlayer(const Options& options);
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    void Attach(Engine& engine);
    void Detach();

    // The days asked for are played.
    bool done() const { return done_; }
    bool stuck() const { return !stuckReport_.empty(); }
    // Scene, step and what it was looking for, when stuck.
    const std::string& stuckReport() const { return stuckReport_; }
    // One line: days, customers served, cash earned, game time, wall time.
    std::string Summary(double wallSeconds) const;

    int daysFinished() const { return daysFinished_; }
    int customersServed() const { return customersServed_; }
    double cashEarned() const { return cashEarned_; }
    // The step the bot is on (its table name), for the stuck report and tests.
    std::string_view stepName() const;

    // One frame: look, pick the step, act. The feeder calls it; tests may too.
    void Tick();

private:
    friend struct BotStepActs;

    void MarkProgress();
    // Marks progress when a label that moves on with the day changed.
    void WatchScreen();
    void WatchProgress();
    // Whether the reaction time since the step began (or since the last tap) is over;
    // true starts the next wait.
    bool ReadyToTap(double wait);
    // Taps the step's button once it has been shown for the bot's reaction time; true
    // on the frame it taps.
    bool TapButtonOf(const BotStep& step);
    void TapButton(std::string_view name);
    // The step's button did not answer its taps lately.
    bool Unanswered(const BotStep& step) const;
    // Walks towards a point on the floor with the stick while turning to face it, along
    // the floor's way round the furniture. True once within reach, or for a while within
    // `reachOnceStuck` once the walk has come no nearer for a few seconds (something
    // stands in the way). A walk that stays stuck steps aside and tries again.
    bool WalkTo(Vector3 target, float reach, float reachOnceStuck = 0.0f);
    // Backs off and steps to the side away from the customer standing nearest, or away
    // from where the last step aside got nowhere.
    void StartSteppingAside(Vector3 at, Vector3 ahead);
    // Turns the view towards `point`: yaw always, pitch too when `pitchAtIt` (else the
    // walking pitch). True once it faces it.
    bool FaceTowards(Vector3 point, bool pitchAtIt);
    // To the picked customer's chair: before it, or (stepUp) onto its place.
    void WalkToChair(bool stepUp);
    void ReadDayEnd();
    // Draws one choice of this kind from its stream.
    bool Decide(Choice choice);
    // Draws one of `count` from the stream of this kind of choice.
    int Pick(Choice choice, int count);
    // A new customer in the chair: the choices about it are made afresh.
    void ForgetTheCustomer();

    Options options_;
    ScreenView screen_; // this frame's screen
    double cashSeen_ = 0.0;   // the HUD's cash, as last shown
    bool regularDay_ = false; // the HUD shows the day's number (the tutorial day hides it)
    std::mt19937_64 choices_;  // reaction times and which customer to pick
    std::array<std::mt19937_64, kChoiceKinds> decisions_;
    BotHands hands_;
    int feederId_ = 0;

    const BotStep* step_ = nullptr;
    std::string scene_;
    double lastProgress_ = 0.0;
    double nextTapAt_ = 0.0;    // a tap waits for the bot's reaction time, then for the screen to answer
    std::vector<const BotStep*> stepsSeen_; // steps taken since this scene loaded
    std::array<std::string, 4> watchedLabels_;
    int tapsUnanswered_ = 0;               // taps of the current step's button so far
    const BotStep* unanswered_ = nullptr;  // a step whose button did not answer, and till when
    double unansweredUntil_ = 0.0;          // it is left alone
    int slipDecidedFor_ = -1;      // the change (cents) whose first note was decided
    bool settingsDecided_ = false; // whether to look at the settings was decided this scene
    bool cashOfferDecided_ = false; // whether to open the +100 $ offer was decided this scene
    bool declineOffer_ = false;     // the offer on screen is to be turned down
    // The end-of-day 2X offer: not thought of yet, to be asked for, asked for (when), settled.
    enum class Doubling { Undecided, Wanted, Asked, Settled };
    Doubling doubling_ = Doubling::Undecided;
    double doublingAskedAt_ = 0.0;
    bool enteredShop_ = false;  // walked in through the door since the shop loaded
    bool dayCounted_ = false;   // the end-of-day screen on show was counted

    // The walk under way: its target, the corners to it and the nearest it came.
    Vector3 walkTarget_{};
    std::vector<Vector3> way_;
    NavMeshPath wayFound_; // the floor search's room, kept so a new way allocates nothing
    std::size_t wayIndex_ = 0;
    float bestRemaining_ = 0.0f;
    // Whether the walk is held up: the nearest it came lately and when, and a step aside
    // under way (till when, which way, from where, and to which side the last one went).
    // After a step aside the walk goes on to the same target with a way found afresh.
    float nearestLately_ = 0.0f;
    double nearerAt_ = 0.0;
    double asideUntil_ = 0.0;
    Vector3 asideWay_{};
    Vector3 asideFrom_{};
    float asideSide_ = 0.0f;
    bool asideGotNowhere_ = false;
    bool walkResumes_ = false;
    float waitSide_ = 0.0f; // which side of a chair the bot waits on (-1 or 1; 0: not chosen yet)

    AICharacterControl* picked_ = nullptr; // the customer the bot picked from the sofa
    std::vector<AICharacterControl*> customers_; // this frame's, kept for its room
    // A piece to do that shows on the screen, with where the finger goes for it and how
    // far that is from the finger; this frame's, kept for its room.
    struct OnScreenPiece {
        const RemoveBeard* piece;
        Vector3 where;
        Vector2 at;
        float distance;
        std::size_t order; // in the style's list of pieces
    };
    std::vector<OnScreenPiece> onScreen_;
    std::vector<Vector3> keepers_; // where the pieces that must stay are, this frame
    std::string lastPercentage_;
    HeadTurn headTurn_;      // turning the head to a piece out of sight
    MaskPainting mask_;      // what is left to brush of a mask
    bool turningHead_ = false; // the tool finger is turning the head for the mask, not brushing
    Vector2 turnHome_{};       // where the finger went down to turn the head, beside it
    Vector2 lastToolAt_{};     // where the tool finger last was on the face
    int orbits_ = 0;                             // looks again at pieces given up, to look from each side in turn
    bool wasWorking_ = false;                    // the working view was open last frame
    double lastPercentAt_ = 0.0;                 // when the percentage last moved
    bool skipVideoAsked_ = false;                // WATCH was tapped on the skip popup on show
    double skipCameToNothingAt_ = 0.0;           // when a skip's video last failed to play
    std::vector<const RemoveBeard*> givenUp_;    // pieces scrubbed at in vain, till the head turns
    const RemoveBeard* aimedAt_ = nullptr;       // the piece the tool is on
    double onPieceSince_ = 0.0;
    // The choices about the customer in the chair: whether to skip it (and whether a
    // skip came to nothing), a wrong paint colour first (its choice and since
    // when it paints with it), the locked variant to buy (with the cash to pay) and the
    // choice it uncovers.
    bool skipDecided_ = false;
    bool skipThisOne_ = false;
    bool skipRefused_ = false;
    bool wantedForSale_ = false; // the wanted colour is for sale beyond the cash
    bool paintDecided_ = false;
    int wrongPaint_ = -1;
    double wrongPaintSince_ = -1.0;
    bool buyDecided_ = false;
    double cashAtChair_ = 0.0; // the cash the HUD showed when the customer sat down
    const Button* toBuy_ = nullptr;
    const Button* bought_ = nullptr;
    double now_ = 0.0;                           // this frame's game time

    int daysFinished_ = 0;
    int customersServed_ = 0;
    double cashEarned_ = 0.0;
    bool done_ = false;
    std::string stuckReport_;
};

} // namespace bd
