/*
 * Computes each easing curve directly from t, without clamping it.
 */
#include "platform/kits/Ease.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace bd {

float Evaluate(Ease ease, float t)
{
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return t * (2.0f - t);
    case Ease::InOutQuad:
        if (t < 0.5f) {
            return 2.0f * t * t;
        } else {
            // Mirrors the first half: t = 0.75 gives u = 0.5 and 0.875, as 0.25 gave 0.125.
            const float u = 2.0f - 2.0f * t;
            return 1.0f - u * u * 0.5f;
        }
    case Ease::OutBack: {
        constexpr float overshoot = 1.70158f;
        const float u = t - 1.0f;
        // At t = 0.5 this is already about 1.09; at 1 both terms vanish.
        return 1.0f + (overshoot + 1.0f) * u * u * u + overshoot * u * u;
    }
    case Ease::InOutSine:
        return 0.5f * (1.0f - std::cos(Mathf::PI * t));
    }
    // Reached only by a value outside the enum, which is treated as linear.
    return t;
}

} // namespace bd
