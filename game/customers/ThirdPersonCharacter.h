#pragma once
#include "platform/engine/Component.h"
#include "platform/math/Vector3.h"

namespace bd {

class Animator;
class CapsuleCollider;
class Rigidbody;

// A walking body: turns a desired velocity into the animator's "Forward" and "Turn",
// an extra turn towards the way to go, and physical motion taken from the animation's
// root motion; `Sit` eases the body into the seated pose instead. It needs an Animator,
// a Rigidbody and a CapsuleCollider on its object. The customer's agent calls it once
// a frame; customers never crouch or jump.
class ThirdPersonCharacter : public Component {
public:
    static constexpr float k_Half = 0.5f;
    static constexpr float kMoveDamping = 0.1f; // seconds
    static constexpr float kSitDamping = 0.5f;  // seconds
    static constexpr float kSeatSlideSpeed = 0.8f; // metres per second onto the seat

    float m_MovingTurnSpeed = 360.0f;
    float m_StationaryTurnSpeed = 180.0f;
    float m_JumpPower = 12.0f;
    float m_GravityMultiplier = 2.0f;
    float m_RunCycleLegOffset = 0.2f;
    float m_MoveSpeedMultiplier = 1.0f;
    float m_AnimSpeedMultiplier = 1.0f;
    float m_GroundCheckDistance = 0.1f;

    void Start() override;
    void OnAnimatorMove() override;

    // One step of walking with the desired world-space velocity `move`.
    void Move(Vector3 move, bool crouch, bool jump);
    // One step towards the seated pose; after SitOn the body also slides onto the seat.
    void Sit();
    // The seat lies inside furniture the body cannot walk into: from the spot where it
    // stopped, the body is held still and slides onto `seat` while it sits down.
    void SitOn(Vector3 seat);
    // Back to the spot it sat down from, walking again.
    void StandUp();

    bool isGrounded() const { return m_IsGrounded; }
    float forwardAmount() const { return m_ForwardAmount; }
    float turnAmount() const { return m_TurnAmount; }

private:
    void FindParts();
    void CheckGroundStatus();
    void ApplyExtraTurnRotation();
    void HandleAirborneMovement();
    void HandleGroundedMovement(bool crouch, bool jump);
    void UpdateAnimator(Vector3 move);

    Rigidbody* m_Rigidbody = nullptr;
    Animator* m_Animator = nullptr;
    CapsuleCollider* m_Capsule = nullptr;
    bool m_IsGrounded = true;
    float m_OrigGroundCheckDistance = 0.1f;
    float m_TurnAmount = 0.0f;
    float m_ForwardAmount = 0.0f;
    float m_SitAmount = 2.0f;
    Vector3 m_GroundNormal{0.0f, 1.0f, 0.0f};
    float m_CapsuleHeight = 0.0f;
    Vector3 m_CapsuleCenter{};
    bool m_Crouching = false;
    bool m_ApplyRootMotion = true;
    bool started_ = false;
    bool onSeat_ = false;
    Vector3 seat_{};
    Vector3 standSpot_{};
};

} // namespace bd
