#pragma once
#include <array>

#include "platform/math/Color.h"

namespace bd {

// The colours behind the grooming choices, by the index the styles and the buttons use.
// Mask colours: what a face-mask style wants (`faceMaskRequired`), the chosen mask and
// the mask painter's paint. Hair paint: the brush tip's tint for each paint choice, in
// the order of the working area's paint materials.
struct GroomingColors {
    static constexpr int kMaskCount = 4;
    static constexpr int kPaintCount = 4;

    static constexpr std::array<Color, kMaskCount> kMask{{
        {0.0f, 0.0f, 0.0f, 1.0f},                     // black
        {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f}, // yellow
        {0.0f, 0.0f, 1.0f, 1.0f},                     // blue
        {0.0f, 1.0f, 0.0f, 1.0f},                     // green
    }};
    static constexpr std::array<Color, kPaintCount> kPaint{{
        {0.0f, 0.0f, 1.0f, 1.0f},                           // blue
        {0.0f, 1.0f, 0.0f, 1.0f},                           // green
        {160.0f / 255.0f, 32.0f / 255.0f, 240.0f / 255.0f, 1.0f}, // purple
        {1.0f, 0.0f, 0.0f, 1.0f},                           // red
    }};
};

} // namespace bd
