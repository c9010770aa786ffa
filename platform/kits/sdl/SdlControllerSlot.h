#pragma once
#include <SDL.h>

#include <string_view>

namespace bd {

// The first attached game controller, held open for one user (the gamepad's input,
// the rumble haptics): SDL's game-controller subsystem runs for the slot's life, and
// Attached() closes a pad that was unplugged and opens the first one plugged in, so a
// controller connected mid-run is picked up. Windowed build only.
class SdlControllerSlot {
public:
    // `without` says what goes missing when SDL cannot start game controllers, for the
    // warning (e.g. "Gamepad: no game controller input").
    explicit SdlControllerSlot(std::string_view without);
    ~SdlControllerSlot();
    SdlControllerSlot(const SdlControllerSlot&) = delete;
    SdlControllerSlot& operator=(const SdlControllerSlot&) = delete;

    bool started() const { return started_; }
    // The attached controller, or nullptr. `opened` is set when this call opened a new one.
    SDL_GameController* Attached(bool* opened = nullptr);

private:
    SDL_GameController* pad_ = nullptr;
    bool started_ = false;
};

} // namespace bd
