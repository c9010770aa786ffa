/*
 * Turns a finger's place on the screen into two virtual axis values and a knob offset. The press
 * sets the centre and the pixel scale, and later drags reuse both, so a press has to come first.
 * Lifting the finger and disabling the stick share one reset.
 */
#include "platform/ui/OnScreenJoystick.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/input/VirtualInput.h"
#include "platform/ui/RectTransform.h"

namespace bd {

void OnScreenJoystick::OnPointerDown(const PointerEvent& event)
{
    if (const RectTransform* rect = GetComponent<RectTransform>()) {
        const RectTransform::Frame frame = rect->ComputeFrame();
        const Rect area = frame.screenRect();
        centre_ = area.center();
        // The absolute value keeps the range positive on a mirrored element: unit scale 2 and x
        // scale -1.5 give 3 pixels per unit.
        pixelsPerUnit_ = frame.unitScale * std::fabs(frame.scale.x);
        if (floating) {
            // With the centre under the thumb, the Follow call below starts from a zero offset.
            centre_ = event.position;
            if (base != nullptr && pixelsPerUnit_ > 0.0f) {
                // Anchored at the area's lower-left corner, so the offset is the thumb's.
                base->anchorMin = base->anchorMax = {0.0f, 0.0f};
                base->pivot = {0.5f, 0.5f};
                base->anchoredPosition = (event.position - Vector2{area.xMin(), area.yMin()}) / pixelsPerUnit_;
                base->gameObject().SetActive(true);
            }
        }
    }
    Follow(event.position);
}

void OnScreenJoystick::OnDrag(const PointerEvent& event) { Follow(event.position); }

void OnScreenJoystick::OnPointerUp(const PointerEvent& /*event*/) { Center(); }

void OnScreenJoystick::OnDisable()
{
    Center();
    // The override must pass the call on, or EventSystem::ForgetHandler would not run for this
    // stick.
    PointerHandler::OnDisable();
}

void OnScreenJoystick::Follow(Vector2 screenPoint)
{
    const float range = movementRange * pixelsPerUnit_;
    // A range of 0 gives no offset instead of a division by zero. With a range of 200 pixels, a
    // finger 50 pixels right of the centre gives x = 0.25.
    Vector2 offset = range > 0.0f ? (screenPoint - centre_) / range : Vector2{};
    if (offset.sqrMagnitude() > 1.0f) {
        offset = offset.normalized();
    }
    value_ = offset;
    VirtualInput::SetAxis(horizontalAxis, offset.x);
    VirtualInput::SetAxis(verticalAxis, offset.y);
    if (knob != nullptr) {
        knob->anchoredPosition = offset * movementRange;
    }
}

void OnScreenJoystick::Center()
{
    value_ = {};
    VirtualInput::SetAxis(horizontalAxis, 0.0f);
    VirtualInput::SetAxis(verticalAxis, 0.0f);
    if (knob != nullptr) {
        knob->anchoredPosition = {};
    }
    if (floating && base != nullptr) {
        base->gameObject().SetActive(false);
    }
}

} // namespace bd
