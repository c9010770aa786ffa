#pragma once
#include "platform/math/Vector2.h"
#include "platform/ui/TextAnchor.h"

namespace bd {
class RectTransform;
}

namespace bd::ui {

// A RectTransform's layout in one value, for the factory helpers:
//   RectPlacement::Center({400, 120}, {0, -200})          a 400 x 120 box below the middle
//   RectPlacement::At(TextAnchor::UpperRight, {96, 96}, {-24, -24})   pinned to a corner
//   RectPlacement::Fill()  /  RectPlacement::Fill(40)           the parent's area, less an inset
//   RectPlacement::Insets(l, b, r, t)                      stretched with four margins
//   RectPlacement::Band(0.8f, 1.0f)                        a full-width band by height fractions
// Sizes and offsets are reference units (the canvas scales them).
struct RectPlacement {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 position{};
    Vector2 size{100.0f, 100.0f};

    static RectPlacement Center(Vector2 size, Vector2 offset = {});
    static RectPlacement At(TextAnchor place, Vector2 size, Vector2 offset = {});
    static RectPlacement Fill(float inset = 0.0f);
    static RectPlacement Insets(float left, float bottom, float right, float top);
    static RectPlacement Band(float fromY, float toY, float insetX = 0.0f);

    void ApplyTo(RectTransform& rect) const;
};

} // namespace bd::ui
