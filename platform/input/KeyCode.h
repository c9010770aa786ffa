#pragma once
#include <optional>
#include <string_view>

namespace bd {

// The keys the game and its tools read. Values are dense (they index the key tables);
// the window backend maps its own key codes onto these. Escape doubles as the phone's
// back key.
enum class KeyCode : unsigned char {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadPeriod, KeypadEnter, KeypadPlus, KeypadMinus,
    Escape, Space, Return, Backspace, Tab, Delete,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    Period, Comma, Minus, Equals,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

// "Escape", "A", "Alpha1", "Keypad5", "UpArrow"...; "?" for values out of range.
std::string_view KeyCodeName(KeyCode key);
// The key with this name, ignoring case; nothing for an unknown name.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

} // namespace bd
