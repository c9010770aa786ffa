#pragma once
#include <cstddef>
#include <vector>

#include "bot/HeadTurn.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace bd {

class DragObjectWithMouse;
class GameObject;
class RemoveBeard;
class StyleHandler;
struct BotMind;

// The cutting tools at work (razor, trimmer, scissors, the paint brush on hair): the
// finger holding the tool goes to the nearest piece still to do that is in sight,
// scrubs at it, keeps clear of the pieces that must stay, and turns the head to what is
// out of sight. Its memory: the pieces given up till the head turns, the one aimed at,
// the turn under way. Owned by GroomPlay, asked each frame while a cutting tool works.
class PieceCutting {
public:
    PieceCutting();
    // A new customer in the chair.
    void Reset();
    // The head may show the pieces given up in a new light (another paint colour).
    void LookAgain() { givenUp_.clear(); }
    void Cut(BotMind& bot, const DragObjectWithMouse& tool, const GameObject& view, const StyleHandler* seated);

private:
    // Whether the tool's contact, gliding on the face from under `from` to under `to`
    // (screen points), would come near a piece that must stay and is in sight.
    bool PassesAKeeper(const DragObjectWithMouse& tool, const GameObject& view, Vector2 from, Vector2 to) const;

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
    HeadTurn headTurn_;            // turning the head to a piece out of sight
    Vector2 lastToolAt_{};         // where the tool finger last was on the face
    int orbits_ = 0;               // looks again at pieces given up, to look from each side in turn
    std::vector<const RemoveBeard*> givenUp_; // pieces scrubbed at in vain, till the head turns
    const RemoveBeard* aimedAt_ = nullptr;    // the piece the tool is on
    double onPieceSince_ = 0.0;
};

} // namespace bd
