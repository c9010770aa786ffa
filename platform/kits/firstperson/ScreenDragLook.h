#pragma once
#include "platform/math/Vector2.h"

namespace bd {

// Follows the one finger that looks around: the first touch that goes down on the right
// half of the screen and not on the UI, until it lifts. A mouse drag (left button, which
// is also a touch, anywhere but on a button; or the right button) looks too. Each frame
// it reports how far each moved, in pixels, the mouse apart (its own sensitivity). Owned
// by the first-person controller, which calls Read once per Update.
class ScreenDragLook {
public:
    struct Delta {
        Vector2 touch{};
        Vector2 mouse{};
    };
    Delta Read();
    // Forgets the finger and the mouse drag (the controls were switched off or covered).
    void Reset();
    bool dragging() const { return fingerId_ >= 0 || mouseDragging_; }

private:
    int fingerId_ = -1;
    bool fingerIsMouse_ = false;
    bool mouseDragging_ = false;
    Vector2 lastMouse_{};
};

} // namespace bd
