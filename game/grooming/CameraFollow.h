#pragma once
#include "platform/engine/Component.h"

namespace bd {

class Transform;

// An orbit camera: sits on a sphere of `distance` around `target`, always looks at it,
// and turns around it while exactly one finger (or the left mouse button) drags over the
// screen, or the controller's right stick is pushed (a tool drag on the close-up claims
// the finger first, see stopWorking). The chair's close-up camera and the
// reference camera each carry one; the working area points them at a head, the tool drag
// pauses the first one through `stopWorking`. The first one created is `instance`.
class CameraFollow : public Component {
public:
    Transform* target = nullptr;
    float rotationSpeed = 5.0f; // degrees per pixel of drag per second of frame time
    float distance = 10.0f;
    float minYRotation = -60.0f;
    float maxYRotation = 60.0f;
    float currentX = 0.0f; // yaw, degrees
    float currentY = 0.0f; // pitch, degrees; positive raises the camera above the target
    bool isRotating = false;
    bool stopWorking = false;
    bool isRefereneceCamera = false;
    // The controller's right stick at full tilt turns this many degrees a second.
    float stickDegreesPerSecond = 120.0f;
    float stickDeadZone = 0.15f;
    // A new target is faced from the front (its forward side) at `homePitch`, and the
    // yaw then stays within `yawRange` degrees of that front (0: turns all the way
    // round). The close-up uses both so a new customer is seen face first and the orbit
    // never ends behind the chair's back.
    bool faceTargetOnFollow = false;
    float homePitch = 0.0f;
    float yawRange = 0.0f;
    // From above the range opens: wider from this pitch on, the whole round at that one
    // (equal: never).
    float yawOpensFromPitch = 0.0f;
    float yawOpenAtPitch = 0.0f;
    float frontYaw = 0.0f; // the yaw that faces the current target

    static inline CameraFollow* instance = nullptr;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // Orbits `newTarget` from now on: activates this camera's object and places it.
    void SetTargetToFollow(Transform* newTarget);
    void UpdateCameraPosition();
    // The yaw from which the camera looks at `target`'s front.
    static float FrontYawOf(const Transform& target);

private:
    float HeldYaw(float yaw) const;
};

} // namespace bd
