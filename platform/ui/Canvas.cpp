/*
 * Works out how many screen pixels one reference unit takes, and keeps the shared list of enabled
 * canvases. The screen size is read from Screen at the call, so a resize takes effect at the next
 * scaleFactor().
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/render/Screen.h"

namespace bd {

float Canvas::scaleFactor() const
{
    const Vector2 screen = screenSize();
    // A reference side of 0 or less gives 1 instead of a division. With 1280 x 720, a 1600 x 720
    // screen gives 1.25 and 1.0, and Shrink takes 1.0.
    const float byWidth = referenceResolution.x > 0.0f ? screen.x / referenceResolution.x : 1.0f;
    const float byHeight = referenceResolution.y > 0.0f ? screen.y / referenceResolution.y : 1.0f;
    switch (scaleMode) {
    case CanvasScaleMode::Shrink:
        return std::min(byWidth, byHeight);
    case CanvasScaleMode::MatchHeight:
        return byHeight;
    case CanvasScaleMode::MatchWidth:
        return byWidth;
    case CanvasScaleMode::ConstantPixelSize:
        return 1.0f;
    }
    return 1.0f;
}

bool Canvas::isRootCanvas() const
{
    for (const Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
        if (const Canvas* above = t->gameObject().GetComponent<Canvas>(); above != nullptr && above->enabled()) {
            return false;
        }
    }
    return true;
}

void Canvas::SetScreenSize(int width, int height) { Screen::SetSize(width, height); }

Vector2 Canvas::screenSize()
{
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

void Canvas::OnEnable()
{
    enabled_.reserve(16);
    enabled_.push_back(this);
}

void Canvas::OnDisable() { std::erase(enabled_, this); }

} // namespace bd
