#pragma once
#include <string_view>

namespace bd {

// The on-screen virtual controls as game code reads them: the joystick axes
// "Horizontal" and "Vertical" (-1..1) and named buttons ("Interact", "CashRegister",
// any name). The on-screen stick and buttons and the script player write them; WASD
// and the arrow keys drive the two axes too, and a non-zero stick value wins over the
// keys. Button presses take effect at the next Input phase and "down"/"up" hold for
// exactly that frame, so every reader sees the same press whatever its update order.
// Fixed tables of short names (up to 31 characters); nothing allocates.
class VirtualInput {
public:
    static constexpr int kMaxAxes = 8;
    static constexpr int kMaxButtons = 16;
    static constexpr int kMaxNameLength = 31;

    static float GetAxis(std::string_view name);
    // The stick's value, clamped to -1..1; 0 hands the axis back to the keys.
    static void SetAxis(std::string_view name, float value);
    // The stick alone, without the keys.
    static float GetStickAxis(std::string_view name);

    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static void SetButtonDown(std::string_view name);
    static void SetButtonUp(std::string_view name);

    // Called once per frame by the Input frame hook, after the keys are committed.
    static void Commit();
    // Every axis back to 0 and every button up, with nothing pending.
    static void Reset();
};

} // namespace bd
