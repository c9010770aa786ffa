/*
 * Builds, as plain data, the state machine of a character that walks, sits, stands up and hands
 * over cash. States go into the controller first; transitions then refer to them by name, so a
 * renamed state must change in both places. The caller chooses the clips, while parameters,
 * thresholds and fade times are fixed here.
 */
#include "platform/anim/AnimatorController.h"

#include <utility>

namespace bd {

AnimatorController MakeCharacterController(const CharacterClipNames& clips)
{
    using Mode = AnimatorConditionMode;
    using Type = AnimatorParameterType;
    AnimatorController c;
    c.parameters = {
        {"Forward", Type::Float}, {"Turn", Type::Float},      {"Jump", Type::Float},      {"JumpLeg", Type::Float},
        {"Crouch", Type::Bool},   {"OnGround", Type::Bool, 0.0f, true}, {"CashGiven", Type::Bool},
    };
    AnimatorState grounded;
    grounded.name = "Grounded";
    grounded.kind = AnimatorMotionKind::Locomotion;
    grounded.idleClip = clips.idle;
    grounded.walkClip = clips.walk;
    grounded.turnLeftClip = clips.turnLeft;
    grounded.turnRightClip = clips.turnRight;
    // Pushed before the clip states because the first state is the entry state.
    c.states.push_back(grounded);
    const auto clipState = [&c](std::string name, const std::string& clip, bool loop) {
        AnimatorState state;
        state.name = std::move(name);
        state.clip = clip;
        state.loop = loop;
        c.states.push_back(std::move(state));
    };
    clipState("SitDown", clips.sitDown, false);
    clipState("Seated", clips.seatedIdle, true);
    clipState("StandUp", clips.standUp, false);
    clipState("GivingCash", clips.handOverPayment, false);

    // Conditions in one transition must all hold: with Forward 1.5 and Turn 0.5 the character
    // stays in Grounded.
    const AnimatorCondition seatedForward{"Forward", Mode::Greater, 1.0f};
    const AnimatorCondition seatedTurn{"Turn", Mode::Greater, 1.0f};
    const AnimatorCondition standForward{"Forward", Mode::Less, 1.0f};
    const AnimatorCondition standTurn{"Turn", Mode::Less, 1.0f};
    // Two transitions with one condition each act as an "or", so either value can end the sitting,
    // even halfway through SitDown. Those with exit time 1.0 and no condition wait for their clip
    // to play through.
    c.transitions = {
        {"Grounded", "SitDown", {seatedForward, seatedTurn}, -1.0f, 0.25f},
        {"SitDown", "Seated", {}, 1.0f, 0.1f},
        {"SitDown", "StandUp", {standForward}, -1.0f, 0.25f},
        {"SitDown", "StandUp", {standTurn}, -1.0f, 0.25f},
        {"Seated", "StandUp", {standForward}, -1.0f, 0.25f},
        {"Seated", "StandUp", {standTurn}, -1.0f, 0.25f},
        {"StandUp", "Grounded", {}, 1.0f, 0.2f},
        {"GivingCash", "Grounded", {{"CashGiven", Mode::If}}, -1.0f, 0.3f},
    };
    return c;
}

} // namespace bd
