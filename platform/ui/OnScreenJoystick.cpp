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
        centre_ = frame.screenRect().center();
        pixelsPerUnit_ = frame.unitScale * std::fabs(frame.scale.x);
    }
    Follow(event.position);
}

void OnScreenJoystick::OnDrag(const PointerEvent& event) { Follow(event.position); }

void OnScreenJoystick::OnPointerUp(const PointerEvent& /*event*/) { Center(); }

void OnScreenJoystick::OnDisable()
{
    Center();
    PointerHandler::OnDisable();
}

void OnScreenJoystick::Follow(Vector2 screenPoint)
{
    const float range = movementRange * pixelsPerUnit_;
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
}

} // namespace bd
