#pragma once
#include "platform/math/Vector2.h"
#include "platform/ui/TextAnchor.h"

namespace bd {
class RectTransform;
}

namespace bd::ui {

// A RectTransform's layout in one value, for the factory helpers:
//   RectSpec::Center({400, 120}, {0, -200})          a 400 x 120 box below the middle
//   RectSpec::At(TextAnchor::UpperRight, {96, 96}, {-24, -24})   pinned to a corner
//   RectSpec::Fill()  /  RectSpec::Fill(40)           the parent's area, less an inset
//   RectSpec::Insets(l, b, r, t)                      stretched with four margins
//   RectSpec::Band(0.8f, 1.0f)                        a full-width band by height fractions
// Sizes and offsets are reference units (the canvas scales them).
struct RectSpec {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 position{};
    Vector2 size{100.0f, 100.0f};

    static RectSpec Center(Vector2 size, Vector2 offset = {});
    static RectSpec At(TextAnchor place, Vector2 size, Vector2 offset = {});
    static RectSpec Fill(float inset = 0.0f);
    static RectSpec Insets(float left, float bottom, float right, float top);
    static RectSpec Band(float fromY, float toY, float insetX = 0.0f);

    void ApplyTo(RectTransform& rect) const;
};

} // namespace bd::ui
