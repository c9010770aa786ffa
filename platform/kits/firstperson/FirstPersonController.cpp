/*
 * Turns player input into first-person looking, walking and footstep calls. Each Update turns the
 * view first, then walks along the new yaw_, then measures the distance from the body's velocity
 * after that move. Blocked input only zeroes the walking direction, so gravity keeps acting under
 * a cover or with movement disabled. Without a CharacterController, Update does nothing.
 */
#include "platform/kits/firstperson/FirstPersonController.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/input/VirtualInput.h"
#include "platform/kits/firstperson/Gamepad.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"

namespace bd {

namespace {
// Pressed onto the floor while grounded, so walking down a step stays grounded.
constexpr float kGroundedFallSpeed = -1.0f;

// Caps diagonals, so (1, 1) becomes about (0.71, 0.71) and is no faster than straight ahead;
// shorter vectors keep their length for slow walking.
Vector2 ClampLength(Vector2 v)
{
    const float sqr = v.sqrMagnitude();
    return sqr > 1.0f ? v / std::sqrt(sqr) : v;
}
} // namespace

void FirstPersonController::Awake()
{
    body_ = GetComponent<CharacterController>();
    if (body_ == nullptr) {
        Debug::LogError("FirstPersonController on '" + name() +
                        "' needs a CharacterController on the same object; add one before this controller");
    }
    // Starts from the object's placed heading, so the first look input turns from there instead of
    // snapping to yaw 0.
    yaw_ = transform().eulerAngles().y;
}

void FirstPersonController::OnDisable() { drag_.Reset(); }

void FirstPersonController::SetMovementEnabled(bool enabled) { movementEnabled_ = enabled; }

void FirstPersonController::SetLookEnabled(bool enabled)
{
    lookEnabled_ = enabled;
    if (!enabled) {
        drag_.Reset();
    }
}

void FirstPersonController::SetLook(float yawDegrees, float pitchDegrees)
{
    // Keeps the angle small however long the player turns; fmod keeps the sign, so 370 becomes 10
    // and -370 becomes -10.
    yaw_ = std::fmod(yawDegrees, 360.0f);
    pitch_ = std::clamp(pitchDegrees, minPitch, maxPitch);
    transform().setRotation(Quaternion::Euler(0.0f, yaw_, 0.0f));
    if (head != nullptr) {
        head->setLocalRotation(Quaternion::Euler(pitch_, 0.0f, 0.0f));
    }
}

void FirstPersonController::Update()
{
    if (body_ == nullptr) {
        return;
    }
    const float dt = Time::deltaTime();
    if (Input::IsCovered() || !lookEnabled_) {
        drag_.Reset();
    } else {
        Look(dt);
    }
    Walk(dt);
    CountSteps(dt);
}

Vector2 FirstPersonController::MoveInput() const
{
    if (!movementEnabled_ || Input::IsCovered()) {
        return {};
    }
    const Vector2 onScreen{VirtualInput::GetAxis(kHorizontalAxis), VirtualInput::GetAxis(kVerticalAxis)};
    if (onScreen.sqrMagnitude() > 1e-6f) {
        return ClampLength(onScreen);
    }
    const GamepadState& pad = Gamepad::state();
    if (pad.connected && pad.leftStick.magnitude() > stickDeadZone) {
        return ClampLength(pad.leftStick);
    }
    return {};
}

void FirstPersonController::Look(float dt)
{
    const ScreenDragLook::Delta drag = drag_.Read();
    const Vector2 mouse{drag.mouse.x, invertMouseY ? -drag.mouse.y : drag.mouse.y};
    // Drags are distances in pixels and need no dt; the stick below is a rate, so it is scaled by
    // dt.
    Vector2 degrees = drag.touch * dragDegreesPerPixel + mouse * (dragDegreesPerPixel * mouseSensitivity);
    const GamepadState& pad = Gamepad::state();
    if (pad.connected && pad.rightStick.magnitude() > stickDeadZone) {
        degrees += ClampLength(pad.rightStick) * (stickDegreesPerSecond * dt);
    }
    if (degrees.sqrMagnitude() > 0.0f) {
        // Dragging or pushing up looks up, which is a smaller pitch.
        SetLook(yaw_ + degrees.x, pitch_ - degrees.y);
    }
}

void FirstPersonController::Walk(float dt)
{
    const Vector2 input = MoveInput();
    const Quaternion facing = Quaternion::Euler(0.0f, yaw_, 0.0f);
    const Vector3 across = facing * Vector3{input.x, 0.0f, input.y} * (walkSpeed * dt);
    // In the air the speed builds up from -1: with gravity -9.81 and dt 0.02, the first airborne
    // frame gives about -1.196.
    fallSpeed_ = body_->isGrounded() ? kGroundedFallSpeed : fallSpeed_ + Physics::gravity().y * dt;
    body_->Move(across + Vector3{0.0f, fallSpeed_ * dt, 0.0f});
}

void FirstPersonController::CountSteps(float dt)
{
    if (!body_->isGrounded()) {
        return;
    }
    const Vector3 v = body_->velocity();
    walked_ += std::sqrt(v.x * v.x + v.z * v.z) * dt;
    // The stepLength test also keeps a zero divisor out of fmod, which would turn walked_ into
    // NaN.
    if (walked_ < stepLength || stepLength <= 0.0f) {
        return;
    }
    // Carries the remainder over: with stepLength 2, a walked_ of 2.1 leaves 0.1. A long frame
    // still gives at most one footstep.
    walked_ = std::fmod(walked_, stepLength);
    if (soundsEnabled_ && onFootstep) {
        onFootstep();
    }
}

} // namespace bd
