#include "game/grooming/CameraFollow.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/input/Input.h"
#include "platform/kits/firstperson/Gamepad.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/ui/EventSystem.h"

namespace bd {
namespace {

// A button pressed last frame keeps the event system's selection until the player
// touches elsewhere; drags meanwhile belong to the UI, not to the orbit.
bool UiHoldsSelection()
{
    return EventSystem::current != nullptr && EventSystem::current->currentSelectedGameObject() != nullptr;
}

} // namespace

void CameraFollow::Awake()
{
    if (instance == nullptr) {
        RegisterInstance(instance);
    }
}

void CameraFollow::OnEnable()
{
    if (target == nullptr) {
        Debug::LogError("Target not set for CameraFollow.");
        return;
    }
    stopWorking = false;
    if (isRefereneceCamera) {
        UpdateCameraPosition();
    }
}

void CameraFollow::Update()
{
    if (stopWorking || target == nullptr || UiHoldsSelection()) {
        return;
    }
    const float dt = Time::deltaTime();
    if (Input::touchCount() != 1) {
        isRotating = false;
        // A controller orbits when no finger is down; two fingers do nothing at all.
        const GamepadState& pad = Gamepad::state();
        if (Input::touchCount() != 0 || !pad.connected || pad.rightStick.magnitude() <= stickDeadZone ||
            Input::IsCovered()) {
            return;
        }
        currentY = Mathf::Clamp(currentY + pad.rightStick.y * stickDegreesPerSecond * dt, minYRotation, maxYRotation);
        currentX = HeldYaw(currentX + pad.rightStick.x * stickDegreesPerSecond * dt);
        UpdateCameraPosition();
        return;
    }
    isRotating = true;
    const Vector2 drag = Input::GetTouch(0).deltaPosition;
    currentY = Mathf::Clamp(currentY - drag.y * rotationSpeed * dt, minYRotation, maxYRotation);
    currentX = HeldYaw(currentX + drag.x * rotationSpeed * dt);
    UpdateCameraPosition();
}

void CameraFollow::SetTargetToFollow(Transform* newTarget)
{
    target = newTarget;
    if (faceTargetOnFollow && target != nullptr) {
        frontYaw = FrontYawOf(*target);
        currentX = frontYaw;
        currentY = Mathf::Clamp(homePitch, minYRotation, maxYRotation);
    }
    gameObject().SetActive(true);
    UpdateCameraPosition();
}

float CameraFollow::FrontYawOf(const Transform& target)
{
    // The camera sits at yaw y on (-sin y, -cos y): in front of a forward f at atan2(-f.x, -f.z).
    const Vector3 forward = target.forward();
    return std::atan2(-forward.x, -forward.z) * Mathf::Rad2Deg;
}

float CameraFollow::HeldYaw(float yaw) const
{
    if (yawRange <= 0.0f) {
        return yaw;
    }
    // Measured from the front the short way round, so a yaw that has wrapped still holds.
    float fromFront = std::fmod(yaw - frontYaw, 360.0f);
    if (fromFront > 180.0f) {
        fromFront -= 360.0f;
    } else if (fromFront < -180.0f) {
        fromFront += 360.0f;
    }
    // Looking down from high enough, the view passes over the chair's back: the range
    // opens towards the whole round as the pitch climbs from yawOpensFromPitch to yawOpenAtPitch.
    float range = yawRange;
    if (yawOpenAtPitch > yawOpensFromPitch) {
        const float t = Mathf::Clamp01((currentY - yawOpensFromPitch) / (yawOpenAtPitch - yawOpensFromPitch));
        range = yawRange + (180.0f - yawRange) * t * t * (3.0f - 2.0f * t);
    }
    return frontYaw + Mathf::Clamp(fromFront, -range, range);
}

void CameraFollow::UpdateCameraPosition()
{
    if (target == nullptr) {
        return;
    }
    const Quaternion rotation = Quaternion::Euler(currentY, currentX, 0.0f);
    const Vector3 offset = rotation * Vector3{0.0f, 0.0f, -1.0f} * distance;
    const Vector3 centre = target->position();
    transform().setPosition(centre + offset);
    transform().LookAt(centre, Vector3::up());
}

} // namespace bd
