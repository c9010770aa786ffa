/*
 * Converts float colours and thresholds to bytes with the same clamping and rounding, so equal
 * values meet: 0.5 becomes 128 in both.
 */
#include "platform/kits/paint/PaintColor.h"

#include <algorithm>
#include <cmath>

namespace bd {
namespace {
std::uint8_t ToByte(float v)
{
    if (!(v > 0.0f)) {
        return 0; // also NaN
    }
    return static_cast<std::uint8_t>(std::min(v, 1.0f) * 255.0f + 0.5f);
}
} // namespace

Rgba8 Rgba8::From(Color color) { return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)}; }

std::uint8_t ThresholdByte(float threshold) { return ToByte(threshold); }

} // namespace bd
