#pragma once
#include "platform/engine/Component.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Rect.h"

namespace bd {

class Canvas;

// Where a UI element sits inside its parent's rect: anchors (fractions of the parent
// rect), the pivot (a fraction of its own rect), and the offset and size added to the
// anchored area, both in the canvas's reference units. The screen rect follows the
// parent chain up to the root canvas, which spans the screen; the Transform's local
// scale (x, y) scales an element and its children about its pivot (rotation is not
// used by UI). Added to every UI object next to its Graphic, Button or CanvasGroup.
class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{};
    Vector2 sizeDelta{100.0f, 100.0f};

    // Screen pixels, origin bottom-left.
    Rect GetWorldRect() const;
    bool ContainsScreenPoint(Vector2 screenPoint) const { return GetWorldRect().Contains(screenPoint); }
    // The nearest RectTransform above this one (plain objects in between are skipped).
    RectTransform* parentRect() const;
    // The root canvas this element belongs to, or null.
    Canvas* rootCanvas() const;

    // A parent's rect and the mapping from its local frame to the screen, passed down
    // the hierarchy so a whole canvas is laid out in one walk.
    struct Frame {
        Rect local{};          // the element's rect in its own local frame
        Vector2 origin{};      // screen = origin + local point * scale
        Vector2 scale{1.0f, 1.0f};
        float unitScale = 1.0f; // the canvas scale factor: reference units -> pixels
        Rect screenRect() const;
    };
    static Frame ScreenFrame(float canvasScaleFactor);
    Frame FrameIn(const Frame& parent) const;
    Frame ComputeFrame() const;
};

} // namespace bd
