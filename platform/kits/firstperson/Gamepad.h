#pragma once
#include "platform/math/Vector2.h"

namespace bd {

// One game controller's sticks and south button as the first-person kit reads them.
// Sticks are -1..1 per axis with +y up (pushed away from the player).
struct GamepadState {
    bool connected = false;
    Vector2 leftStick{};
    Vector2 rightStick{};
    bool south = false;
    bool start = false;
};

// The game controller, as the window backend (SdlGamepad) or a test reports it, once
// per frame during the Input phase. Its south button is the virtual "Interact" button:
// a press raises it, a release lets it go. Its start button is the Escape key (close
// the top popup, open the settings), pressed and released with it. While the screen is covered (a full-screen
// ad) presses are not passed on and Input::IsCovered tells readers to ignore the sticks.
class Gamepad {
public:
    static constexpr const char* kInteractButton = "Interact";

    static const GamepadState& state() { return state_; }
    static void Report(const GamepadState& state);
    // Disconnected, nothing held; "Interact" let go if the pad held it.
    static void Reset();

private:
    static inline GamepadState state_{};
    static inline bool holdingInteract_ = false;
    static inline bool holdingEscape_ = false;
};

} // namespace bd
