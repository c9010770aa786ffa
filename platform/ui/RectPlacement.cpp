#include "platform/ui/RectPlacement.h"

#include "platform/ui/RectTransform.h"

namespace bd::ui {
namespace {

Vector2 PointOf(TextAnchor place)
{
    const int index = static_cast<int>(place);
    const float x = 0.5f * static_cast<float>(index % 3);         // left, centre, right
    const float y = 1.0f - 0.5f * static_cast<float>(index / 3);  // upper, middle, lower
    return {x, y};
}

} // namespace

RectPlacement RectPlacement::Center(Vector2 size, Vector2 offset)
{
    RectPlacement spec;
    spec.size = size;
    spec.position = offset;
    return spec;
}

RectPlacement RectPlacement::At(TextAnchor place, Vector2 size, Vector2 offset)
{
    RectPlacement spec;
    spec.anchorMin = spec.anchorMax = spec.pivot = PointOf(place);
    spec.size = size;
    spec.position = offset;
    return spec;
}

RectPlacement RectPlacement::Fill(float inset) { return Insets(inset, inset, inset, inset); }

RectPlacement RectPlacement::Insets(float left, float bottom, float right, float top)
{
    RectPlacement spec;
    spec.anchorMin = {0.0f, 0.0f};
    spec.anchorMax = {1.0f, 1.0f};
    // With stretched anchors the size is what is added to the parent's size and the
    // position moves the centre: margins l, b, r, t give these.
    spec.size = {-(left + right), -(bottom + top)};
    spec.position = {(left - right) * 0.5f, (bottom - top) * 0.5f};
    return spec;
}

RectPlacement RectPlacement::Band(float fromY, float toY, float insetX)
{
    RectPlacement spec;
    spec.anchorMin = {0.0f, fromY};
    spec.anchorMax = {1.0f, toY};
    spec.size = {-2.0f * insetX, 0.0f};
    return spec;
}

void RectPlacement::ApplyTo(RectTransform& rect) const
{
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.pivot = pivot;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
}

} // namespace bd::ui
