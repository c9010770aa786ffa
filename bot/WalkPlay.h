#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/nav/NavMeshPath.h"

namespace bd {

class GameObject;
class Renderer;
struct BotMind;
struct BotStep;

// The bot on its feet in the shop: in through the door, up to a customer on the sofa to
// pick them, after them to the chair and into it, and over to the register, with the
// stick and the look finger, along the floor's way round the furniture. Its memory: the
// walk under way, the customers it saw where (last frame's too, to tell who sits still)
// and the one it picked.
class WalkPlay {
public:
    // A customer drawn in the shop: where it stands and faces, and whether it sits still
    // on a sofa's place, waiting to be picked.
    struct SeenCustomer {
        const GameObject* root = nullptr; // only compared, never followed: it may be gone
        Vector3 at{};
        Vector3 forward{};
        bool onSofa = false;
    };
    static constexpr int kChairs = 2;

    WalkPlay();
    static std::span<const BotStep> Steps();
    // A new scene: not inside yet, nobody picked.
    void Reset();
    // Once a frame: which customers are drawn where, and which chairs show one seated;
    // a picked customer back out of the chair (to the register) is no longer the bot's
    // to follow.
    void Look(BotMind& bot);
    // This frame's sight of a customer, or null when it is not drawn.
    const SeenCustomer* Seen(const GameObject* root) const;
    // The bot is done with the customer it picked (it sits in the chair being groomed).
    void ForgetPicked();
    // A new step: the walk starts afresh.
    void NewStep();

    // Walks towards a point on the floor with the stick while turning to face it, along
    // the floor's way round the furniture. True once within reach, or for a while within
    // `reachOnceStuck` once the walk has come no nearer for a few seconds (something
    // stands in the way). A walk that stays stuck steps aside and tries again.
    bool WalkTo(BotMind& bot, Vector3 target, float reach, float reachOnceStuck = 0.0f);
    // Turns the view towards `point`: yaw always, pitch too when `pitchAtIt` (else the
    // walking pitch). True once it faces it.
    bool FaceTowards(BotMind& bot, Vector3 point, bool pitchAtIt);
    // To the picked customer's chair: before it, or (stepUp) onto its place.
    void WalkToChair(BotMind& bot, bool stepUp);

    bool enteredShop = false; // walked in through the door since the shop loaded
    const GameObject* picked = nullptr; // the customer the bot picked from the sofa
    bool pickedGotUp = false;   // it has left the sofa since (walking to a chair)
    bool pickedVanished = false; // it has vanished since it got up (into a chair)
    Vector3 pickedFrom{};       // where it sat when the bot picked it
    Vector3 pickedLastAt{};     // where it was last drawn
    std::vector<SeenCustomer> customers; // this frame's, kept for its room
    std::array<bool, kChairs> chairTaken{}; // the chair's model shows a customer seated

private:
    // Backs off and steps to the side away from the customer standing nearest, or away
    // from where the last step aside got nowhere.
    void StartSteppingAside(BotMind& bot, Vector3 at, Vector3 ahead);
    // The chair the picked customer goes to: while it walks, the first one showing
    // nobody (customers take the first free chair); once it vanished, the one it
    // vanished at.
    int ChairOfPicked() const;

    // The models drawn in the shop the bot tells apart, a customer's (chair -1) or a
    // chair's seated one, each with its renderers: found again only when the scenes'
    // objects change, so a frame asks a few dozen models whether they are drawn rather
    // than following every hair of every head up to its model.
    void GatherModels();
    struct Model {
        const GameObject* root = nullptr;
        int chair = -1;
        std::size_t firstPart = 0, endPart = 0;
    };
    std::vector<std::pair<std::size_t, const Renderer*>> parts_; // model index, renderer
    std::vector<Model> models_;
    std::uint64_t modelsGatheredAt_ = 0;
    std::size_t modelsOfRenderers_ = 0;
    std::vector<SeenCustomer> lastFrame_; // last frame's customers, to tell who sits still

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
};

} // namespace bd
