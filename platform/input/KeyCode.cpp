/*
 * Translates between key codes and names through one table indexed by the enum's value.
 * KeyCodeName indexes it directly and KeyCodeFromName searches it, so both depend on the table
 * keeping the enum's order.
 */
#include "platform/input/KeyCode.h"

#include <array>

namespace bd {
namespace {

// Indexed by KeyCode; must list every enumerator in order.
constexpr std::array<std::string_view, kKeyCodeCount> kNames = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "Keypad0", "Keypad1", "Keypad2", "Keypad3", "Keypad4", "Keypad5", "Keypad6", "Keypad7", "Keypad8", "Keypad9",
    "KeypadPeriod", "KeypadEnter", "KeypadPlus", "KeypadMinus",
    "Escape", "Space", "Return", "Backspace", "Tab", "Delete",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "Period", "Comma", "Minus", "Equals",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};
// Too few names would leave empty entries at the end, and too many do not compile. Two swapped
// names in the middle would still pass, so the order must be kept by hand.
static_assert(kNames.back() == "F12", "KeyCode names are out of step with the enum");

// Changes ASCII letters only and does not depend on the locale.
constexpr char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string_view KeyCodeName(KeyCode key)
{
    // KeyCode::Count is out of range too and gives "?".
    const int index = static_cast<int>(key);
    return index >= 0 && index < kKeyCodeCount ? kNames[static_cast<size_t>(index)] : std::string_view("?");
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name)
{
    // Starts at 1, so "None" counts as an unknown name.
    for (int i = 1; i < kKeyCodeCount; ++i) {
        if (EqualsIgnoringCase(kNames[static_cast<size_t>(i)], name)) {
            return static_cast<KeyCode>(i);
        }
    }
    return std::nullopt;
}

} // namespace bd
