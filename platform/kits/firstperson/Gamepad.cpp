/*
 * Compares each reported controller state with the one before and sends only the changes on as
 * button and key events.
 */
#include "platform/kits/firstperson/Gamepad.h"

#include "platform/input/Input.h"
#include "platform/input/VirtualInput.h"

namespace bd {

void Gamepad::Report(const GamepadState& state)
{
    const bool pressed = state.connected && state.south;
    if (pressed && !state_.south && !holdingInteract_ && !Input::IsCovered()) {
        VirtualInput::SetButtonDown(kInteractButton);
        holdingInteract_ = true;
    } else if (!pressed && holdingInteract_) {
        VirtualInput::SetButtonUp(kInteractButton);
        holdingInteract_ = false;
    }
    const bool start = state.connected && state.start;
    if (start != holdingEscape_) {
        Input::feed().Key(KeyCode::Escape, start);
        holdingEscape_ = start;
    }
    // South is remembered even when a cover kept its press back, so holding it until the cover
    // goes raises nothing.
    state_ = state;
    state_.south = pressed;
    state_.start = start;
}

void Gamepad::Reset() { Report(GamepadState{}); }

} // namespace bd
