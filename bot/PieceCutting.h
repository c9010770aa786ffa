#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "bot/HeadTurn.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace bd {

struct CloseUpSight;
class GameObject;
class Renderer;
class Transform;
struct BotMind;

// The cutting tools at work (razor, trimmer, shower, the paint brush on hair): the
// finger holding the tool goes to the nearest piece still to do that is in sight,
// scrubs at it, keeps clear of the pieces that must stay, and turns the head to what is
// out of sight. What is to do it tells from what is drawn: a piece on the chair's head
// that the WANTED inset does not show, or shows in another colour, is to go (or be
// painted); one it shows alike must stay; a piece is done once the head no longer draws
// it, or draws it as the inset does. Its memory: that first comparison, the pieces
// given up till the head turns, the one aimed at, the turn under way. Owned by
// GroomPlay, asked each frame while a cutting tool works.
class PieceCutting {
public:
    PieceCutting();
    // A new customer in the chair.
    void Reset();
    // The head may show the pieces given up in a new light (another paint colour).
    void LookAgain() { givenUp_.clear(); }
    void Cut(BotMind& bot, const CloseUpSight& sight);
    // The face mask of the head the close-up shows, or null.
    const GameObject* MaskOfTheChairsHead(const BotMind& bot);

private:
    // A groomable head the shop draws (in a chair, on the reference model, on a walking
    // customer) and its pieces, in the order of its model: found again when the scenes'
    // objects change.
    struct Head {
        const Transform* root = nullptr;
        const GameObject* mask = nullptr; // its "FaceMask"
        std::vector<const Renderer*> pieces;
    };
    void GatherHeads();
    const Head* NearestHead(Vector3 to, float within) const;
    // Compares the chair's head with the reference's, piece by piece, once a customer:
    // true once that is known.
    bool LookAtTheReference(const BotMind& bot, const Head*& chair);
    bool Done(const Renderer& piece, std::size_t index) const;

    // Whether the tool's contact, gliding on the face from under `from` to under `to`
    // (screen points), would come near a piece that must stay and is in sight.
    bool PassesAKeeper(const CloseUpSight& sight, Vector2 from, Vector2 to) const;

    // A piece to do that shows on the screen, with where the finger goes for it and how
    // far that is from the finger; this frame's, kept for its room.
    struct OnScreenPiece {
        const Renderer* piece;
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
    std::vector<const Renderer*> givenUp_; // pieces scrubbed at in vain, till the head turns
    const Renderer* aimedAt_ = nullptr;    // the piece the tool is on
    double onPieceSince_ = 0.0;
    std::vector<Head> heads_; // the first headCount_ are the shop's now
    std::size_t headCount_ = 0;
    std::uint64_t headsGatheredAt_ = 0;
    // The customer's wanted look as the inset showed it first, per piece of the chair's
    // head: whether the piece must stay, whether it is to be painted, and the colour the
    // inset draws it in.
    const Transform* comparedFor_ = nullptr; // the chair's head compared
    std::vector<char> mustStay_;
    std::vector<char> wantedColour_; // the piece is to be painted the colour the reference draws it in
    std::vector<Color> referenceColour_;
};

} // namespace bd
