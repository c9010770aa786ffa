#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/math/Vector2.h"

namespace bd {

class Button;
class FirstPersonController;
class Transform;

// What the autoplay bot sees, as a player sees the screen: which buttons are shown and
// can be pressed, what a label says, where things stand in the room. It only reads the
// active scene; it never calls game code or changes anything. Used by AutoPlayer.
class BotEyes {
public:
    // The scene on screen.
    static const std::string& SceneName();
    // A full-screen ad covers the game.
    static bool Covered();
    // The button with this object name when it is on screen and would take a press.
    static Button* ShownButton(std::string_view objectName);
    // The centre of a button on the screen, in screen pixels (origin bottom-left).
    static Vector2 ScreenPlace(const Button& button);
    // The text of the label `labelName` inside the shown object `objectName`, if any.
    static std::optional<std::string> LabelText(std::string_view objectName, std::string_view labelName);
    // The number at the start of a label ("12.5 $", "3"), if it starts with one.
    static std::optional<double> LabelNumber(std::string_view objectName, std::string_view labelName);
    // A shown object of the room by name (a marker, a trigger, the player's head).
    static Transform* Find(std::string_view objectName);
    // The first-person player of the shop, or null when there is none on screen.
    static FirstPersonController* Player();
};

} // namespace bd
