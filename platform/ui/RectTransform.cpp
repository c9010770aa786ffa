/*
 * Works out where UI elements land on the screen by handing a Frame from parent to child.
 * ComputeFrame climbs to the root canvas by recursion and lays out each rect on the way back,
 * while a caller that already holds the parent's frame can call FrameIn and skip the climb. No
 * result is kept, so each query walks the chain again.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"

namespace bd {

Rect RectTransform::Frame::screenRect() const
{
    // A negative scale swaps the corners, so they are sorted again below: local x from 10 to 30 at
    // scale -1 and origin 0 becomes -30 to -10.
    const Vector2 a = origin + Vector2::Scale(local.min(), scale);
    const Vector2 b = origin + Vector2::Scale(local.max(), scale);
    return Rect::MinMax({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
}

RectTransform::Frame RectTransform::ScreenFrame(float canvasScaleFactor)
{
    Frame frame;
    const Vector2 screen = Canvas::screenSize();
    frame.local = Rect(0.0f, 0.0f, screen.x, screen.y);
    frame.unitScale = canvasScaleFactor;
    return frame;
}

RectTransform::Frame RectTransform::FrameIn(const Frame& parent) const
{
    const Rect& p = parent.local;
    const float k = parent.unitScale;
    const Vector2 anchorLow = p.min() + Vector2::Scale(anchorMin, p.size());
    const Vector2 anchorHigh = p.min() + Vector2::Scale(anchorMax, p.size());
    const Vector2 anchored = anchorHigh - anchorLow;
    // Anchors 0 and 1 in a parent 800 pixels wide, with sizeDelta -40 and k = 2, give 800 - 80 =
    // 720 pixels.
    const Vector2 size = anchored + sizeDelta * k;
    const Vector2 pivotPoint = anchorLow + Vector2::Scale(anchored, pivot) + anchoredPosition * k;
    const Vector2 low = pivotPoint - Vector2::Scale(size, pivot);

    const Vector3 s3 = transform().localScale();
    const Vector2 s{s3.x, s3.y};
    Frame frame;
    frame.local = Rect(low.x, low.y, size.x, size.y);
    // Scaling about the pivot: parent point = pivot + (q - pivot) * s.
    frame.origin = parent.origin + Vector2::Scale(pivotPoint - Vector2::Scale(pivotPoint, s), parent.scale);
    frame.scale = Vector2::Scale(s, parent.scale);
    frame.unitScale = k;
    return frame;
}

RectTransform::Frame RectTransform::ComputeFrame() const
{
    const Canvas* canvas = GetComponent<Canvas>();
    // A root canvas takes the screen's frame, so its own anchors and size have no effect.
    if (canvas != nullptr && canvas->isRootCanvas()) {
        return ScreenFrame(canvas->scaleFactor());
    }
    if (const RectTransform* parent = parentRect()) {
        return FrameIn(parent->ComputeFrame());
    }
    return FrameIn(ScreenFrame(1.0f)); // not under a canvas: lay out against the screen
}

Rect RectTransform::GetWorldRect() const { return ComputeFrame().screenRect(); }

RectTransform* RectTransform::parentRect() const
{
    for (const Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
        if (RectTransform* rect = t->gameObject().GetComponent<RectTransform>()) {
            return rect;
        }
    }
    return nullptr;
}

Canvas* RectTransform::rootCanvas() const
{
    Canvas* found = nullptr;
    // The walk starts at this object and goes on after a match, so the topmost enabled canvas wins
    // over nested ones.
    for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
        if (Canvas* c = t->gameObject().GetComponent<Canvas>(); c != nullptr && c->enabled()) {
            found = c;
        }
    }
    return found;
}

} // namespace bd
