#pragma once
#include "platform/math/Vector2.h"

namespace bd {

// Follows the one finger that looks around: the first touch that goes down on the right
// half of the screen and not on the UI, until it lifts. Each frame it reports how far
// that finger moved, in pixels; a right mouse button drag anywhere counts too. Owned by
// the first-person controller, which calls Read once per Update.
class ScreenDragLook {
public:
    Vector2 Read();
    // Forgets the finger and the mouse drag (the controls were switched off or covered).
    void Reset();
    bool dragging() const { return fingerId_ >= 0 || mouseDragging_; }

private:
    int fingerId_ = -1;
    bool mouseDragging_ = false;
    Vector2 lastMouse_{};
};

} // namespace bd
