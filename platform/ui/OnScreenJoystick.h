#pragma once
#include <string>

#include "platform/math/Vector2.h"
#include "platform/ui/PointerHandler.h"

namespace bd {

class RectTransform;

// The on-screen stick: a finger that goes down on it and drags writes the two virtual
// axes (-1..1 each, at most 1 together), and the knob follows the finger. Lifting the
// finger, or switching the stick off, sets both axes back to 0 (the keys take over).
// A floating stick's own rect is only where a thumb may land (the left half of the
// screen): `base` (the drawn ring, holding the knob) appears centred under the thumb
// and hides again when it lifts.
class OnScreenJoystick : public PointerHandler {
public:
    bool floating = false;
    RectTransform* base = nullptr; // floating only: a child of this stick's rect
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    // How far, in reference units, the knob travels from the centre for a full axis.
    float movementRange = 100.0f;
    RectTransform* knob = nullptr;

    Vector2 value() const { return value_; }

    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnDisable() override;

private:
    void Follow(Vector2 screenPoint);
    void Center();

    Vector2 centre_{};
    float pixelsPerUnit_ = 1.0f;
    Vector2 value_{};
};

} // namespace bd
