#pragma once
#include "platform/math/Vector2.h"

namespace bd {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen during this frame. Positions are screen pixels, origin
// bottom-left, y up; deltaPosition is the move since the previous frame (zero when
// the touch began). fingerId is the smallest id free when the finger went down and
// stays the same for the touch's life.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position{};
    Vector2 deltaPosition{};
};

} // namespace bd
