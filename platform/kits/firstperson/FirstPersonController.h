#pragma once
#include <functional>

#include "platform/engine/Component.h"
#include "platform/kits/MovementSoundSwitch.h"
#include "platform/kits/firstperson/ScreenDragLook.h"
#include "platform/math/Vector2.h"

namespace bd {

class CharacterController;
class Transform;

// The player in first person. Walks the CharacterController on its object from the
// virtual axes "Horizontal"/"Vertical" (the floating on-screen stick, WASD and the
// arrows) or a game controller's left stick, and turns from a drag on the right half of
// the screen, a right-mouse drag or the controller's right stick: yaw turns this object,
// pitch turns `head` (the camera's parent). Gravity keeps it on the floor. While the
// screen is covered (Input::IsCovered: a full-screen ad) no input moves or turns it.
// Footsteps: every `stepLength` metres walked on the ground it calls onFootstep, while
// movement sounds are on (the settings popup switches them through MovementSoundSwitch).
class FirstPersonController : public Component, public MovementSoundSwitch {
public:
    static constexpr const char* kHorizontalAxis = "Horizontal";
    static constexpr const char* kVerticalAxis = "Vertical";

    Transform* head = nullptr;
    float walkSpeed = 2.2f;                 // metres per second at full stick
    float dragDegreesPerPixel = 0.15f;      // touch and mouse
    // The desktop player's own: a factor on mouse drags, and whether dragging up looks down.
    static constexpr float kMinMouseSensitivity = 0.25f;
    static constexpr float kMaxMouseSensitivity = 4.0f;
    float mouseSensitivity = 1.0f;
    bool invertMouseY = false;
    float stickDegreesPerSecond = 140.0f;   // controller's right stick at full tilt
    float stickDeadZone = 0.15f;
    float minPitch = -70.0f;                // looking up
    float maxPitch = 70.0f;                 // looking down
    float stepLength = 0.75f;
    std::function<void()> onFootstep;

    void SetMovementEnabled(bool enabled);
    bool movementEnabled() const { return movementEnabled_; }
    void SetLookEnabled(bool enabled);
    bool lookEnabled() const { return lookEnabled_; }
    void SetMovementSoundsEnabled(bool enabled) override { soundsEnabled_ = enabled; }
    bool movementSoundsEnabled() const { return soundsEnabled_; }

    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }
    // Faces `yawDegrees` about y and `pitchDegrees` down (clamped to the pitch limits).
    void SetLook(float yawDegrees, float pitchDegrees);

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    Vector2 MoveInput() const;
    void Look(float dt);
    void Walk(float dt);
    void CountSteps(float dt);

    CharacterController* body_ = nullptr;
    ScreenDragLook drag_;
    bool movementEnabled_ = true;
    bool lookEnabled_ = true;
    bool soundsEnabled_ = true;
    float yaw_ = 0.0f;
    float pitch_ = 0.0f;
    float fallSpeed_ = 0.0f;
    float walked_ = 0.0f;
};

} // namespace bd
