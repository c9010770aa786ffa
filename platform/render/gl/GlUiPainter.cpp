/*
 * Turns the collected UI draw list into calls on a GlUiBatch. Paint refills items_ and walks it in
 * order, so later items land on top of earlier ones; images become shapes and texts become glyph
 * runs. It neither begins nor ends the batch, so the caller must do both around it.
 */
#include "platform/render/gl/GlUiPainter.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/render/gl/GlUiBatch.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace bd {
namespace {

// Pressed buttons shrink by this share of their size.
constexpr float kPressedInset = 0.04f;

// A button on the same object counts only if this graphic is its target; otherwise pressing it
// leaves the graphic's size alone.
const Button* ButtonDrivenBy(const Graphic& graphic)
{
    const Button* button = graphic.GetComponent<Button>();
    return button != nullptr && button->targetGraphic == &graphic ? button : nullptr;
}

Rect Inset(const Rect& r, float share)
{
    // Half the share comes off each side, keeping the centre: a width of 100 at 0.04 moves in by 2
    // and becomes 96.
    const float dx = r.width * share * 0.5f;
    const float dy = r.height * share * 0.5f;
    return {r.x + dx, r.y + dy, r.width - 2.0f * dx, r.height - 2.0f * dy};
}

// The filled part of a bar: a horizontal or vertical slice of the whole rect.
Rect FilledPart(const Rect& r, const Image& image)
{
    const float amount = image.fillAmount();
    if (image.fillMethod == FillMethod::Horizontal) {
        // Origin 1 fills from the right, anything else from the left. A rect from x 10 to 110 at
        // 0.25 gives 85 to 110 or 10 to 35.
        const float w = r.width * amount;
        return {image.fillOrigin == 1 ? r.xMax() - w : r.x, r.y, w, r.height};
    }
    // Every method other than Horizontal ends up here, so Paint has to sort out radial fills
    // first.
    const float h = r.height * amount;
    return {r.x, image.fillOrigin == 1 ? r.yMax() - h : r.y, r.width, h};
}

} // namespace

void GlUiPainter::Paint(GlUiBatch& batch)
{
    UIDrawList::Collect(items_);
    for (const UIDrawItem& item : items_) {
        if (item.graphic == nullptr || item.color.a <= 0.0f) {
            continue;
        }
        if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
            Rect rect = item.screenRect;
            const Button* button = ButtonDrivenBy(*image);
            // A pressed button that is not interactable keeps its full size. The inset comes
            // before the fill is worked out, so a bar shrinks as a whole.
            if (button != nullptr && button->isPressed() && button->IsInteractable()) {
                rect = Inset(rect, kPressedInset);
            }
            const float radius = image->cornerRadius * item.scale;
            if (image->type == ImageType::Filled && image->fillMethod == FillMethod::Radial360) {
                const RadialFill fill{image->fillAmount(), image->fillOrigin, image->fillClockwise};
                batch.Shape(rect, rect, item.color, radius, 0.0f, &fill);
            } else if (image->type == ImageType::Filled) {
                // Passes the whole rect as the shape and the slice as the part drawn, so corners
                // are rounded for the full bar and not for the slice.
                batch.Shape(rect, FilledPart(rect, *image), item.color, radius);
            } else {
                batch.Shape(rect, rect, item.color, radius);
            }
        } else if (const auto* text = dynamic_cast<const Text*>(item.graphic)) {
            batch.Text(text->text, item.screenRect, static_cast<float>(text->fontSize) * item.scale, item.color,
                       text->alignment, text->bold);
        }
    }
}

} // namespace bd
