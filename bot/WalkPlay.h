#pragma once
#include <cstddef>
#include <span>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/nav/NavMeshPath.h"

namespace bd {

class AICharacterControl;
struct BotMind;
struct BotStep;

// The bot on its feet in the shop: in through the door, up to a customer on the sofa to
// pick them, after them to the chair and into it, and over to the register, with the
// stick and the look finger, along the floor's way round the furniture. Its memory: the
// walk under way and the customer it picked.
class WalkPlay {
public:
    WalkPlay();
    static std::span<const BotStep> Steps();
    // A new scene: not inside yet, nobody picked.
    void Reset();
    // Once a frame: a picked customer queuing at the register or on the way out is no
    // longer the bot's to follow.
    void Look();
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
    AICharacterControl* picked = nullptr; // the customer the bot picked from the sofa
    std::vector<AICharacterControl*> customers; // this frame's, kept for its room

private:
    // Backs off and steps to the side away from the customer standing nearest, or away
    // from where the last step aside got nowhere.
    void StartSteppingAside(BotMind& bot, Vector3 at, Vector3 ahead);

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
