#pragma once

namespace bd {

// The nine places a text sits in its rect; also where ui::RectPlacement::At puts an
// element inside its parent.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

} // namespace bd
