/*
 * Each poll turns the slot's current controller into a new GamepadState and reports it, pad or no
 * pad. The feeder is registered only when SDL's controller support started, and the destructor
 * removes it before resetting Gamepad, so a later poll cannot overwrite the reset.
 */
#include "platform/kits/sdl/SdlGamepad.h"

#include <SDL.h>

#include "platform/input/Input.h"
#include "platform/kits/firstperson/Gamepad.h"
#include "platform/kits/sdl/SdlControllerSlot.h"

namespace bd {

namespace {
float Axis(SDL_GameController* pad, SDL_GameControllerAxis axis)
{
    // SDL axes are signed 16-bit: 32767 gives 1, while -32768 lands a hair beyond -1.
    return static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / 32767.0f;
}
} // namespace

struct SdlGamepad::Controller {
    SdlControllerSlot slot{"Gamepad: no game controller input"};
};

SdlGamepad::SdlGamepad() : controller_(std::make_unique<Controller>())
{
    if (controller_->slot.started()) {
        feederId_ = Input::AddFeeder([this] { Poll(); });
    }
}

SdlGamepad::~SdlGamepad()
{
    Input::RemoveFeeder(feederId_);
    Gamepad::Reset();
}

void SdlGamepad::Poll()
{
    // Starting fresh each time keeps a button held on an unplugged pad from staying pressed.
    GamepadState state;
    if (SDL_GameController* pad = controller_->slot.Attached()) {
        state.connected = true;
        // SDL's stick y grows downwards; ours grows away from the player.
        state.leftStick = {Axis(pad, SDL_CONTROLLER_AXIS_LEFTX), -Axis(pad, SDL_CONTROLLER_AXIS_LEFTY)};
        state.rightStick = {Axis(pad, SDL_CONTROLLER_AXIS_RIGHTX), -Axis(pad, SDL_CONTROLLER_AXIS_RIGHTY)};
        state.south = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_A) != 0;
        state.start = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_START) != 0;
    }
    Gamepad::Report(state);
}

} // namespace bd
