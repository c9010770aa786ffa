#include "bot/PieceCutting.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "bot/BotEyes.h"
#include "base/UiNames.h"
#include "bot/BotMind.h"
#include "bot/CloseUpSight.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"

namespace bd {
namespace {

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

// A groomable head of the shop's models, and the groups its pieces hang in ("HairPieces",
// "BeardPieces"...).
constexpr std::string_view kHeadName = "GroomHead";
constexpr std::string_view kPieceGroupSuffix = "Pieces";
constexpr std::string_view kMaskName = "FaceMask";
// The chair's head is the one nearest the close-up's camera, and within this of it.
constexpr float kNearestHead = 1.5f;
// Colours this near are drawn alike.
constexpr float kSameColour = 0.004f;

bool Alike(Color a, Color b)
{
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) < kSameColour;
}

Color ColourOf(const Renderer& piece)
{
    const Material* material = piece.material();
    return material != nullptr ? material->color() : Color::white();
}

void PiecesUnder(const Transform& node, std::vector<const Renderer*>& pieces, const GameObject*& mask)
{
    for (const Transform* child : node.children()) {
        const GameObject& object = child->gameObject();
        if (object.name() == kMaskName) {
            mask = &object;
        } else if (object.name().ends_with(kPieceGroupSuffix)) {
            for (const Transform* piece : child->children()) {
                if (const Renderer* renderer = piece->gameObject().GetComponent<Renderer>()) {
                    pieces.push_back(renderer);
                }
            }
        } else {
            PiecesUnder(*child, pieces, mask);
        }
    }
}

} // namespace

void PieceCutting::GatherHeads()
{
    if (headsGatheredAt_ == Scene::structureChanges() || !Engine::exists()) {
        return;
    }
    headsGatheredAt_ = Scene::structureChanges();
    // The heads' lists are kept and refilled, so gathering again allocates nothing once
    // the shop has shown its heads.
    headCount_ = 0;
    Engine::current().activeScene().VisitAll([this](GameObject& object) {
        if (object.name() != kHeadName) {
            return;
        }
        if (headCount_ == heads_.size()) {
            heads_.emplace_back();
            heads_.back().pieces.reserve(512);
        }
        Head& head = heads_[headCount_++];
        head.root = &object.transform();
        head.pieces.clear();
        head.mask = nullptr;
        PiecesUnder(object.transform(), head.pieces, head.mask);
    });
}

const PieceCutting::Head* PieceCutting::NearestHead(Vector3 to, float within) const
{
    const Head* nearest = nullptr;
    for (std::size_t i = 0; i < headCount_; ++i) {
        const Head& head = heads_[i];
        if (!head.root->gameObject().activeInHierarchy()) {
            continue;
        }
        const float apart = Vector3::Distance(head.root->position(), to);
        if (apart < within) {
            within = apart;
            nearest = &head;
        }
    }
    return nearest;
}

bool PieceCutting::LookAtTheReference(const BotMind& bot, const Head*& chair)
{
    GatherHeads();
    const Camera* view = bot.screen.viewCamera();
    chair = view != nullptr ? NearestHead(view->transform().position(), kNearestHead) : nullptr;
    if (chair == nullptr) {
        return false;
    }
    if (comparedFor_ == chair->root) {
        return true;
    }
    const Camera* inset = bot.screen.insetCamera();
    const Head* reference = inset != nullptr ? NearestHead(inset->transform().position(), kNearestHead * 2.0f) : nullptr;
    if (reference == nullptr || reference == chair || reference->pieces.size() != chair->pieces.size()) {
        return false; // the inset does not show the wanted look: nothing is known of it yet
    }
    // A colouring shows its colour on the chip under the inset: the pieces the reference
    // draws in it are to be painted; the others it draws stay as they are.
    const std::optional<Color> paint = bot.screen.Colour(UiNames::ReferenceInset, UiNames::WantedSwatch);
    const std::size_t count = chair->pieces.size();
    mustStay_.assign(count, 0);
    wantedColour_.assign(count, 0);
    referenceColour_.assign(count, Color{});
    for (std::size_t i = 0; i < count; ++i) {
        const Renderer& wanted = *reference->pieces[i];
        referenceColour_[i] = ColourOf(wanted);
        wantedColour_[i] = wanted.isActiveAndEnabled() && paint && Alike(referenceColour_[i], *paint) ? 1 : 0;
        mustStay_[i] = wanted.isActiveAndEnabled() && wantedColour_[i] == 0 ? 1 : 0;
    }
    comparedFor_ = chair->root;
    return true;
}

const GameObject* PieceCutting::MaskOfTheChairsHead(const BotMind& bot)
{
    GatherHeads();
    const Camera* view = bot.screen.viewCamera();
    const Head* chair = view != nullptr ? NearestHead(view->transform().position(), kNearestHead) : nullptr;
    return chair != nullptr ? chair->mask : nullptr;
}

bool PieceCutting::Done(const Renderer& piece, std::size_t index) const
{
    if (!piece.isActiveAndEnabled()) {
        return true; // cut away
    }
    return wantedColour_[index] != 0 && Alike(ColourOf(piece), referenceColour_[index]);
}

PieceCutting::PieceCutting()
{
    // A head carries several hundred pieces; the per-frame lists never grow in play.
    givenUp_.reserve(1024);
    mustStay_.reserve(1024);
    wantedColour_.reserve(1024);
    referenceColour_.reserve(1024);
    // Room for every head a busy shop shows (chairs, the reference, walking customers).
    heads_.resize(32);
    for (Head& head : heads_) {
        head.pieces.reserve(512);
    }
    keepers_.reserve(1024);
    onScreen_.reserve(1024);
}

void PieceCutting::Reset()
{
    comparedFor_ = nullptr;
    givenUp_.clear();
    headTurn_.Stop();
}

// Whether the tool's contact, gliding on the face from under `from` to under `to`
// (screen points), would come near a piece that must stay and is in sight.
bool PieceCutting::PassesAKeeper(const CloseUpSight& sight, Vector2 from, Vector2 to) const
{
    const Camera& lens = *sight.camera;
    const GameObject* view = sight.view;
    const Vector2 way = to - from;
    const float length = way.magnitude();
    for (const Vector3& keep : keepers_) {
        const auto at = BotEyes::OnScreen(view, keep);
        const auto aside = BotEyes::OnScreen(view, keep + lens.transform().right() * kKeepClear);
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
        if (Physics::Raycast(ray, face, sight.reach, sight.headLayers) &&
            face.distance + kPieceInSight >= Vector3::Distance(ray.origin, keep)) {
            return true;
        }
    }
    return false;
}


void PieceCutting::Cut(BotMind& bot, const CloseUpSight& sight)
{
    const GameObject* view = sight.view;
    const Head* chair = nullptr;
    if (!LookAtTheReference(bot, chair)) {
        return;
    }
    // What is left in sight is done, or out of sight: the head is turned to the
    // piece nearest to coming into view.
    const Transform* head = sight.head != nullptr ? &sight.head->transform() : nullptr;
    if (headTurn_.active() && head != nullptr) {
        if (const std::optional<Vector2> drag = headTurn_.Drag(sight.camera->transform(), head->position(), bot.now)) {
            bot.groom.TurnTheHead(bot, sight, *drag);
            return;
        }
        givenUp_.clear();
    }
    if (bot.groom.StopTurning(bot)) {
        return;
    }
    // The nearest piece the reference shows must go that is still there and in sight
    // (not behind the head), where the finger must be for the tool's contact to land
    // on it. With the finger up, the finger goes down right on it: a touch on the
    // head takes the tool there.
    const Vector2 shift{}; // the tool's contact lands right under the finger
    if (bot.hands.toolFingerDown() && !sight.toolHeld) {
        bot.hands.LiftToolFinger(); // it went down beside the head: the tool stayed put
        return;
    }
    const bool fingerDown = bot.hands.toolFingerDown();
    if (fingerDown && !sight.toolHeld) {
        // The touch missed the head (it moved under the finger, or the piece stood
        // just off its edge): lift the finger and put it down again.
        bot.hands.LiftToolFinger();
        return;
    }
    const Vector2 finger = fingerDown ? bot.hands.toolFingerAt() : lastToolAt_;
    const Camera* lens = sight.camera;
    std::optional<Vector2> goal;
    const Renderer* aimedAt = nullptr;
    bool fineAim = false; // the goal is off the piece's middle, away from a keeper
    float nearest = std::numeric_limits<float>::infinity();
    // Of the pieces out of sight or given up, the one facing the view most.
    const Renderer* turnTo = nullptr;
    float turnToFacing = -std::numeric_limits<float>::infinity();
    bool turnToGivenUp = false;
    std::size_t turnToOrder = 0;
    const Vector3 eye = lens->transform().position();
    // Among pieces facing the view alike (the two sides of a beard, seen straight on),
    // the first in the style's order.
    const auto considerTurningTo = [&](const Renderer* piece, Vector3 where, std::size_t order, bool givenUp) {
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
    // Where the pieces that must stay are, once a frame rather than once a piece.
    keepers_.clear();
    onScreen_.clear();
    for (std::size_t i = 0; i < chair->pieces.size(); ++i) {
        const Renderer* piece = chair->pieces[i];
        if (mustStay_[i] != 0) {
            if (piece->isActiveAndEnabled()) {
                keepers_.push_back(piece->transform().position());
            }
            continue;
        }
        if (Done(*piece, i)) {
            continue;
        }
        const std::size_t order = i + 1;
        const Vector3 where = piece->transform().position();
        const bool givenUp = std::find(givenUp_.begin(), givenUp_.end(), piece) != givenUp_.end();
        const std::optional<Vector2> at = givenUp ? std::nullopt : BotEyes::OnScreen(view, where);
        if (at) {
            onScreen_.push_back({piece, where, *at, Vector2::Distance(*at - shift, finger), order});
        } else {
            considerTurningTo(piece, where, order, givenUp);
        }
    }
    // Nearest to the finger first (in the style's order among equals): the first in
    // sight is the goal, so a frame casts a ray or two, not one for every piece.
    std::sort(onScreen_.begin(), onScreen_.end(), [](const OnScreenPiece& a, const OnScreenPiece& b) {
        return a.distance < b.distance || (a.distance == b.distance && a.order < b.order);
    });
    for (const OnScreenPiece& shown : onScreen_) {
        RaycastHit face;
        // In sight: the view's ray through it meets the head no nearer than the piece
        // itself (a piece stands off the skin a little); the tool's contact lands there.
        const Ray ray = lens->ScreenPointToRay({shown.at.x, shown.at.y, 0.0f});
        const bool inSight = Physics::Raycast(ray, face, sight.reach, sight.headLayers) &&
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
            for (const Vector3& keep : keepers_) {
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
        const bool clear = std::none_of(keepers_.begin(), keepers_.end(),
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
    if (aimedAt != aimedAt_ || nearest >= kOnPiece) {
        if (aimedAt_ == nullptr || nearest >= kOnPiece) {
            onPieceSince_ = bot.now;
        }
        aimedAt_ = aimedAt;
    }
    if (aimedAt != nullptr && bot.now - std::max(onPieceSince_, bot.groom.lastPercentAt()) > kScrubSeconds) {
        givenUp_.push_back(aimedAt);
        aimedAt_ = nullptr;
    }
    if (!goal && turnTo != nullptr && head != nullptr) {
        // A piece scrubbed at in vain is looked at from another side each time.
        const Vector2 beyond = turnToGivenUp ? kLookAgainFrom[static_cast<std::size_t>(orbits_++) % kLookAgainFrom.size()]
                                             : Vector2{};
        headTurn_.Start(turnTo->transform().position(), beyond, bot.now);
        givenUp_.clear();
        return;
    }
    if (!goal) {
        return; // nothing left the tool can reach
    }
    if (!fingerDown) {
        if (bot.ReadyToTap(kRetapAfter)) {
            bot.hands.ToolFingerTo(*goal);
            lastToolAt_ = *goal;
        }
        return;
    }
    // Gliding there would take the tool over a piece that must stay: lift the
    // finger and put it down on the goal instead.
    const bool fingerAway = Vector2::Distance(finger, *goal) > kSameSpotPixels;
    if ((fineAim && fingerAway) || PassesAKeeper(sight, finger + shift, *goal + shift)) {
        bot.hands.LiftToolFinger();
        return;
    }
    lastToolAt_ = finger;
    if (aimedAt != nullptr && !fineAim) {
        // Scrub round the piece a little, as a finger does.
        const float t = static_cast<float>(bot.now) * kScrubTurnsPerSecond;
        *goal += Vector2{std::cos(t), std::sin(t)} * kScrubPixels;
    }
    GroomPlay::GlideToolFinger(bot, *goal);
}

} // namespace bd
