#pragma once
#include "platform/engine/Component.h"
#include "platform/math/Vector2.h"

namespace bd {

// What the EventSystem tells a pointer handler. Positions are screen pixels.
struct PointerEvent {
    int pointerId = 0;         // the touch's fingerId, -1 for a mouse that is not a touch
    Vector2 position{};
    Vector2 pressPosition{};   // where the pointer went down
};

// A UI element that follows a pointer from down to up rather than taking clicks: the
// on-screen joystick and hold-to-press buttons. Hit like a Button (through a raycast-
// target graphic on its object or below it); while the press lasts it gets every move,
// wherever the pointer goes. A handler switched off mid-press gets no OnPointerUp;
// it cleans up in its own OnDisable.
class PointerHandler : public Component {
public:
    // Only real fingers press it: a mouse press there is no press at all, so it falls to
    // the game (the floating stick is for touch; a mouse drag there looks around).
    bool touchOnly = false;

    virtual void OnPointerDown(const PointerEvent& /*event*/) {}
    virtual void OnDrag(const PointerEvent& /*event*/) {}
    virtual void OnPointerUp(const PointerEvent& /*event*/) {}

    void OnDisable() override;
    void OnDestroy() override;
};

} // namespace bd
