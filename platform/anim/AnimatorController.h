#pragma once
#include <string>
#include <vector>

namespace bd {

enum class AnimatorParameterType {
    Float, // a number the game sets, possibly damped
    Bool,  // a flag transitions test
};

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    bool defaultBool = false;
};

enum class AnimatorConditionMode {
    Greater, // float parameter above the threshold
    Less,    // float parameter below the threshold
    If,      // bool parameter true
    IfNot,   // bool parameter false
};

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

// How a state makes its pose: one clip, or the walking blend of four clips driven by a
// forward and a turn parameter (see Animator for the weights).
enum class AnimatorMotionKind { Clip, Locomotion };

struct AnimatorState {
    std::string name;
    AnimatorMotionKind kind = AnimatorMotionKind::Clip;
    std::string clip;      // Clip: the clip's name
    bool loop = true;      // Clip: wraps; otherwise holds its last frame
    float speed = 1.0f;
    // Locomotion: clip names and the two parameters.
    std::string idleClip, walkClip, turnLeftClip, turnRightClip;
    std::string forwardParameter = "Forward";
    std::string turnParameter = "Turn";
};

// Leaves `from` for `to` when every condition holds and, with an exit time, once the
// state's normalised time has reached it; the two poses cross-fade over `duration` s.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    float exitTime = -1.0f; // < 0: no exit time
    float duration = 0.25f;
};

// The states, parameters and transitions an Animator runs: plain data shared by every
// animator of one kind of character (a customer template's copies share one). The first
// state is the entry state.
struct AnimatorController {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
};

// Clip names of a walking, sitting, paying character model.
struct CharacterClipNames {
    std::string idle = "Idle";
    std::string walk = "Walk";
    std::string turnLeft = "TurnLeft";
    std::string turnRight = "TurnRight";
    std::string sitDown = "SitDown";
    std::string seatedIdle = "SeatedIdle";
    std::string standUp = "StandUp";
    std::string handOverPayment = "HandOverPayment";
};

// The character controller the customers use: "Grounded" blends idle, walk and turns by
// "Forward" and "Turn"; both above 1 (the walking range ends there; sitting drives them
// towards 2) plays "SitDown" then "Seated", and either falling back below 1 plays "StandUp".
// "GivingCash" is played by name and returns to "Grounded" when "CashGiven" is set. The
// parameters "Crouch", "OnGround", "Jump" and "JumpLeg" exist for the locomotion step.
AnimatorController MakeCharacterController(const CharacterClipNames& clips = {});

} // namespace bd
