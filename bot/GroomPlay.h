#pragma once
#include <span>
#include <string>

#include "bot/MaskPainting.h"
#include "bot/PieceCutting.h"
#include "platform/math/Vector2.h"

namespace bd {

class Button;
class Collider;
struct CloseUpSight;
class GameObject;
class ScreenView;
struct BotMind;
struct BotStep;

// The bot in the close-up at a chair: it closes the reference, picks the colour or mask
// the reference shows (now and then another colour first, or a locked variant bought),
// works with the tool (PieceCutting for the cutting tools, MaskPainting for a mask),
// skips a customer it cannot finish, and completes. Its memory: the choices about the
// customer in the chair and how the percentage went.
class GroomPlay {
public:
    // The skip's popup (its video did not come): let the customer go or groom on.
    static std::span<const BotStep> SkipPopupSteps();
    static std::span<const BotStep> Steps();
    // A new customer in the chair: the choices about them are made afresh.
    void ForgetTheCustomer();
    // The close-up opened on a customer; `cash` is what the HUD showed last.
    void Start(double now, double cash);
    // The close-up at a chair is open: its cameras draw the head and the wanted look.
    static bool CloseUpOpen(const ScreenView& screen);
    // A new scene: nothing known of a customer.
    void Reset()
    {
        lastPercentage_.clear();
        pieces_.LookAgain();
        ForgetTheCustomer();
    }

    // The tool finger, shared by the tools: glide towards a point, or drag beside the
    // head to turn the view round it.
    static void GlideToolFinger(BotMind& bot, Vector2 goal);
    void TurnTheHead(BotMind& bot, const CloseUpSight& sight, Vector2 degrees);
    // The finger turning the head is lifted; true when it was turning it.
    bool StopTurning(BotMind& bot);
    double lastPercentAt() const { return lastPercentAt_; }

private:
    friend struct GroomSteps;

    // What the close-up shows this frame; false while its camera does not fill the screen.
    bool LookAtTheCloseUp(BotMind& bot, CloseUpSight& sight);

    std::string lastPercentage_;
    // The head the close-up looked at last (a chair's, which stays in the shop), and
    // where the tool hangs at rest on the screen, seen while no finger holds it.
    const Collider* headSeen_ = nullptr;
    Vector2 toolRestAt_{};
    int toolRestParts_ = 0;
    int framesToolLetGo_ = 0;
    double lastPercentAt_ = 0.0;  // when the percentage last moved
    MaskPainting mask_;           // what is left to brush of a mask
    PieceCutting pieces_;
    bool turningHead_ = false;    // the tool finger is turning the head, not working
    Vector2 turnHome_{};          // where the finger went down to turn the head, beside it
    // The choices about the customer in the chair: whether to skip it (and whether a
    // skip came to nothing), a wrong paint colour first (its choice and since
    // when it paints with it), the locked variant to buy (with the cash to pay) and the
    // choice it uncovers.
    bool skipVideoAsked_ = false;      // WATCH was tapped on the skip popup on show
    double skipCameToNothingAt_ = 0.0; // when a skip's video last failed to play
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
};

} // namespace bd
