#include "platform/ui/RectSpec.h"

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

RectSpec RectSpec::Center(Vector2 size, Vector2 offset)
{
    RectSpec spec;
    spec.size = size;
    spec.position = offset;
    return spec;
}

RectSpec RectSpec::At(TextAnchor place, Vector2 size, Vector2 offset)
{
    RectSpec spec;
    spec.anchorMin = spec.anchorMax = spec.pivot = PointOf(place);
    spec.size = size;
    spec.position = offset;
    return spec;
}

RectSpec RectSpec::Fill(float inset) { return Insets(inset, inset, inset, inset); }

RectSpec RectSpec::Insets(float left, float bottom, float right, float top)
{
    RectSpec spec;
    spec.anchorMin = {0.0f, 0.0f};
    spec.anchorMax = {1.0f, 1.0f};
    // With stretched anchors the size is what is added to the parent's size and the
    // position moves the centre: margins l, b, r, t give these.
    spec.size = {-(left + right), -(bottom + top)};
    spec.position = {(left - right) * 0.5f, (bottom - top) * 0.5f};
    return spec;
}

RectSpec RectSpec::Band(float fromY, float toY, float insetX)
{
    RectSpec spec;
    spec.anchorMin = {0.0f, fromY};
    spec.anchorMax = {1.0f, toY};
    spec.size = {-2.0f * insetX, 0.0f};
    return spec;
}

void RectSpec::ApplyTo(RectTransform& rect) const
{
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.pivot = pivot;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
}

} // namespace bd::ui
