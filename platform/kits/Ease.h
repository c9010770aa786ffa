#pragma once

namespace bd {

// The shape of a tween's progress over its time. Each curve maps 0 to 0 and 1 to 1;
// OutBack overshoots the target a little before settling on it.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    OutBack,
    InOutSine,
};

// Eased progress for linear progress `t` in [0, 1].
float Evaluate(Ease ease, float t);

} // namespace bd
