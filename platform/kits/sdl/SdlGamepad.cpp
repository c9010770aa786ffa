#include "platform/kits/sdl/SdlGamepad.h"

#include <SDL.h>

#include <string>

#include "platform/engine/Log.h"
#include "platform/input/Input.h"
#include "platform/kits/firstperson/Gamepad.h"

namespace bd {

namespace {
float Axis(SDL_GameController* pad, SDL_GameControllerAxis axis)
{
    return static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / 32767.0f;
}
} // namespace

struct SdlGamepad::Controller {
    SDL_GameController* pad = nullptr;
    bool subsystemStarted = false;
};

SdlGamepad::SdlGamepad() : controller_(std::make_unique<Controller>())
{
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        controller_->subsystemStarted = true;
        feederId_ = Input::AddFeeder([this] { Poll(); });
    } else {
        Debug::LogWarning(std::string("Gamepad: no game controller input, SDL could not start game controllers: ") +
                          SDL_GetError());
    }
}

SdlGamepad::~SdlGamepad()
{
    Input::RemoveFeeder(feederId_);
    Gamepad::Reset();
    if (controller_->pad != nullptr) {
        SDL_GameControllerClose(controller_->pad);
    }
    if (controller_->subsystemStarted) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

void SdlGamepad::Poll()
{
    Controller& c = *controller_;
    if (c.pad != nullptr && !SDL_GameControllerGetAttached(c.pad)) {
        SDL_GameControllerClose(c.pad);
        c.pad = nullptr;
    }
    for (int i = 0; c.pad == nullptr && i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i)) {
            c.pad = SDL_GameControllerOpen(i);
        }
    }
    GamepadState state;
    if (c.pad != nullptr) {
        state.connected = true;
        // SDL's stick y grows downwards; ours grows away from the player.
        state.leftStick = {Axis(c.pad, SDL_CONTROLLER_AXIS_LEFTX), -Axis(c.pad, SDL_CONTROLLER_AXIS_LEFTY)};
        state.rightStick = {Axis(c.pad, SDL_CONTROLLER_AXIS_RIGHTX), -Axis(c.pad, SDL_CONTROLLER_AXIS_RIGHTY)};
        state.south = SDL_GameControllerGetButton(c.pad, SDL_CONTROLLER_BUTTON_A) != 0;
    }
    Gamepad::Report(state);
}

} // namespace bd
