#pragma once
#include <algorithm>

#include "platform/math/Vector2.h"
#include "platform/render/Screen.h"

namespace bd {

// Where the full-screen test ad's close button sits, in screen pixels with the origin
// bottom-left, for a screen of the given size. The window's ad overlay draws and hit-tests
// it there; the autoplay bot taps it there, as a player would.
struct AdCloseButton {
    float x = 0.0f;
    float y = 0.0f;
    float size = 0.0f;

    static AdCloseButton For(float screenWidth, float screenHeight)
    {
        const float scale = std::min(screenWidth / static_cast<float>(Screen::kReferenceWidth),
                                     screenHeight / static_cast<float>(Screen::kReferenceHeight));
        return {screenWidth - 96.0f * scale, screenHeight - 96.0f * scale, 72.0f * scale};
    }
    Vector2 center() const { return {x + size * 0.5f, y + size * 0.5f}; }
};

// The close button as the window's ad overlay drew it last frame: not at all (no ad, or
// no window), or where it sits and whether it was drawn lit, which it is once a tap closes
// the ad as watched. The overlay sets it each frame it paints; the autoplay bot reads it.
struct ShownAdCloseButton {
    bool drawn = false;
    bool lit = false;
    AdCloseButton button;

    static ShownAdCloseButton& lastFrame()
    {
        static ShownAdCloseButton shown;
        return shown;
    }
};

} // namespace bd
