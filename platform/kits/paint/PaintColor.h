#pragma once
#include <cstdint>

#include "platform/math/Color.h"

namespace bd {

// One channel of an RGBA texel, in its byte order.
enum class PaintChannel : std::uint8_t {
    Red = 0,   // first byte
    Green = 1, // second byte
    Blue = 2,  // third byte
    Alpha = 3, // fourth byte
};

// A colour as the texture stores it: four bytes, red first. Brushes convert their
// Color once per stamp, so the per-texel path compares and copies bytes only.
struct Rgba8 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    static Rgba8 From(Color color);
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    std::uint8_t operator[](PaintChannel channel) const
    {
        const std::uint8_t bytes[4] = {r, g, b, a};
        return bytes[static_cast<int>(channel)];
    }
    bool operator==(const Rgba8&) const = default;
};

// A threshold of 0..1 as the byte a channel must reach (clamped, rounded).
std::uint8_t ThresholdByte(float threshold);

} // namespace bd
