/*
 * Walks, jumps and seats a character. Move probes the ground, turns the body, picks grounded or
 * airborne handling and feeds the animator; OnAnimatorMove then turns the animation's own travel
 * into body velocity. The two share m_IsGrounded, which the probe sets and a jump clears. Sitting
 * goes another way: SitOn fixes the seat, repeated Sit calls slide the body there, and StandUp
 * puts it back.
 */
#include "game/customers/ThirdPersonCharacter.h"

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace bd {
namespace {

constexpr float kProbeLift = 0.1f;
// Shorter than kProbeLift, so the ray ends 0.09 above the feet and cannot find the floor a jump
// has just left.
constexpr float kProbeWhileRising = 0.01f;

} // namespace

void ThirdPersonCharacter::Start() { FindParts(); }

void ThirdPersonCharacter::FindParts()
{
    // Move, Sit and SitOn also call this, so they work before Start has run. A second pass could
    // save a probe distance already shortened by a jump as the original one.
    if (started_) {
        return;
    }
    started_ = true;
    m_Animator = GetComponent<Animator>();
    m_Rigidbody = GetComponent<Rigidbody>();
    m_Capsule = GetComponent<CapsuleCollider>();
    if (m_Capsule != nullptr) {
        m_CapsuleHeight = m_Capsule->height;
        m_CapsuleCenter = m_Capsule->center;
    }
    // Move keeps Forward within -1..1, so 2 is a value walking never sends.
    m_SitAmount = 2.0f;
    if (m_Rigidbody != nullptr) {
        m_Rigidbody->constraints = kFreezeRotation;
    }
    m_OrigGroundCheckDistance = m_GroundCheckDistance;
}

void ThirdPersonCharacter::Move(Vector3 move, bool crouch, bool jump)
{
    FindParts();
    // Longer input is cut to length 1, while shorter input keeps its length and so gives a slower
    // walk.
    if (move.sqrMagnitude() > 1.0f) {
        move = move.normalized();
    }
    move = transform().InverseTransformDirection(move);
    CheckGroundStatus();
    move = Vector3::ProjectOnPlane(move, m_GroundNormal);
    // The move is in local space here: straight right (1, 0, 0) gives a turn of about 1.57 radians
    // and no forward amount, and no input gives 0 for both.
    m_TurnAmount = std::atan2(move.x, move.z);
    m_ForwardAmount = move.z;
    ApplyExtraTurnRotation();
    if (m_IsGrounded) {
        HandleGroundedMovement(crouch, jump);
    } else {
        HandleAirborneMovement();
    }
    UpdateAnimator(move);
}

void ThirdPersonCharacter::Sit()
{
    if (m_Animator == nullptr) {
        FindParts();
        if (m_Animator == nullptr) {
            return;
        }
    }
    const float dt = Time::deltaTime();
    // Damping moves the value only part of the way per call, so Sit has to be called every frame
    // until the pose is reached.
    m_Animator->SetFloat("Forward", m_SitAmount, kSitDamping, dt);
    m_Animator->SetFloat("Turn", m_SitAmount, kSitDamping, dt);
    if (onSeat_) {
        transform().setPosition(Vector3::MoveTowards(transform().position(), seat_, kSeatSlideSpeed * dt));
    }
}

void ThirdPersonCharacter::SitOn(Vector3 seat)
{
    FindParts();
    onSeat_ = true;
    seat_ = seat;
    // Must be read before Sit starts sliding the body; StandUp returns to this spot. Calling SitOn
    // again while seated would replace it with the current position.
    standSpot_ = transform().position();
    if (m_Rigidbody != nullptr) {
        m_Rigidbody->setVelocity(Vector3::zero());
        // Kinematic, so gravity and contacts do not work against the slide in Sit.
        m_Rigidbody->isKinematic = true;
    }
}

void ThirdPersonCharacter::StandUp()
{
    if (!onSeat_) {
        return;
    }
    onSeat_ = false;
    // The body is moved off the seat before physics takes it back.
    transform().setPosition(standSpot_);
    if (m_Rigidbody != nullptr) {
        m_Rigidbody->isKinematic = false;
    }
}

void ThirdPersonCharacter::CheckGroundStatus()
{
    RaycastHit hit;
    const Vector3 from = transform().position() + Vector3{0.0f, kProbeLift, 0.0f};
    if (Physics::Raycast(from, Vector3::down(), hit, m_GroundCheckDistance, Physics::kDefaultRaycastLayers,
                         QueryTriggerInteraction::Ignore)) {
        m_GroundNormal = hit.normal;
        m_IsGrounded = true;
        m_ApplyRootMotion = true;
    } else {
        m_IsGrounded = false;
        m_GroundNormal = Vector3::up();
        m_ApplyRootMotion = false;
    }
}

void ThirdPersonCharacter::ApplyExtraTurnRotation()
{
    // Turn speed blends from the stationary to the moving value as the forward amount goes from 0
    // to 1.
    const float turnSpeed = Mathf::Lerp(m_StationaryTurnSpeed, m_MovingTurnSpeed, m_ForwardAmount);
    transform().Rotate({0.0f, m_TurnAmount * turnSpeed * Time::deltaTime(), 0.0f});
}

void ThirdPersonCharacter::HandleGroundedMovement(bool crouch, bool jump)
{
    // A jump needs the animator to be in its "Grounded" state as well as ground under the probe,
    // so it cannot start in the middle of another animation.
    const bool grounded = m_Animator != nullptr && m_Animator->GetCurrentAnimatorStateInfo().IsName("Grounded");
    if (jump && !crouch && grounded && m_Rigidbody != nullptr) {
        const Vector3 v = m_Rigidbody->velocity();
        m_Rigidbody->setVelocity({v.x, m_JumpPower, v.z});
        m_IsGrounded = false;
        m_ApplyRootMotion = false;
        // Without the short probe, the next Move could still reach the floor and end the jump at
        // once.
        m_GroundCheckDistance = kProbeWhileRising;
    }
}

void ThirdPersonCharacter::HandleAirborneMovement()
{
    if (m_Rigidbody == nullptr) {
        return;
    }
    // Physics already applies gravity once, so only the excess is added: a multiplier of 2 adds
    // one more gravity.
    const Vector3 extraGravity = Physics::gravity() * m_GravityMultiplier - Physics::gravity();
    m_Rigidbody->AddVelocity(extraGravity * Time::deltaTime());
    // The full probe comes back only once the body is falling, so landing can be noticed.
    m_GroundCheckDistance = m_Rigidbody->velocity().y < 0.0f ? m_OrigGroundCheckDistance : kProbeWhileRising;
}

void ThirdPersonCharacter::UpdateAnimator(Vector3 move)
{
    if (m_Animator == nullptr) {
        return;
    }
    const float dt = Time::deltaTime();
    m_Animator->SetFloat("Forward", m_ForwardAmount, kMoveDamping, dt);
    m_Animator->SetFloat("Turn", m_TurnAmount, kMoveDamping, dt);
    m_Animator->applyRootMotion = m_ApplyRootMotion;
    m_Animator->SetBool("Crouch", m_Crouching);
    m_Animator->SetBool("OnGround", m_IsGrounded);
    if (!m_IsGrounded && m_Rigidbody != nullptr) {
        m_Animator->SetFloat("Jump", m_Rigidbody->velocity().y);
    }
    // normalizedTime keeps counting up over loops, so only the fraction is kept: 2.6 with an
    // offset of 0.2 gives 0.8.
    const float runCycle =
        Mathf::Repeat(m_Animator->GetCurrentAnimatorStateInfo().normalizedTime + m_RunCycleLegOffset, 1.0f);
    const float jumpLeg = (runCycle < k_Half ? 1.0f : -1.0f) * m_ForwardAmount;
    if (m_IsGrounded) {
        m_Animator->SetFloat("JumpLeg", jumpLeg);
    }
    m_Animator->speed = (m_IsGrounded && move.sqrMagnitude() > 0.0f) ? m_AnimSpeedMultiplier : 1.0f;
}

void ThirdPersonCharacter::OnAnimatorMove()
{
    const float dt = Time::deltaTime();
    // A frame of zero length would divide by zero below.
    if (!m_IsGrounded || dt <= 0.0f || m_Animator == nullptr || m_Rigidbody == nullptr) {
        return;
    }
    // Distance over time gives speed: 0.05 travelled in 0.02 seconds is 2.5 at a multiplier of 1.
    // The vertical part stays the body's own, so gravity is kept.
    Vector3 v = m_Animator->deltaPosition() * m_MoveSpeedMultiplier / dt;
    v.y = m_Rigidbody->velocity().y;
    m_Rigidbody->setVelocity(v);
}

} // namespace bd
