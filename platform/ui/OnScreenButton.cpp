/*
 * Holds a named VirtualInput button down while a pointer presses. held_ lets the release act once
 * per hold, so disabling after a normal release sends no second up.
 */
#include "platform/ui/OnScreenButton.h"

#include "platform/input/VirtualInput.h"

namespace bd {

void OnScreenButton::OnPointerDown(const PointerEvent& /*event*/)
{
    held_ = true;
    VirtualInput::SetButtonDown(buttonName);
}

void OnScreenButton::OnPointerUp(const PointerEvent& /*event*/) { Release(); }

void OnScreenButton::OnDisable()
{
    Release();
    PointerHandler::OnDisable();
}

void OnScreenButton::Release()
{
    if (held_) {
        held_ = false;
        VirtualInput::SetButtonUp(buttonName);
    }
}

} // namespace bd
