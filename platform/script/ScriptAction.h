#pragma once
#include <string>

#include "platform/input/KeyCode.h"
#include "platform/math/Vector2.h"

namespace bd {

enum class ScriptVerb {
    Press,      // a UI button by object name, once no full-screen ad covers it
    Tap,        // the left mouse button (and so touch 0) down and up at a point
    Drag,       // down at `from`, moved to `to` over `duration`, up
    KeyDown,
    KeyUp,
    KeyTap,
    Axis,       // a virtual joystick axis, held until set again
    ButtonTap,  // a virtual button: down this frame, up the next
    ButtonDown,
    ButtonUp,
    NetworkOff,
    NetworkOn,
};

// One line of an input script, parsed. Points are in the script's 1280 x 720 reference
// space, y counted from the top as in a screenshot; the player scales and flips them to
// the screen at play time (see ScriptPlayer).
struct ScriptAction {
    int line = 0;
    double time = 0.0;      // seconds of real time since the run started
    ScriptVerb verb = ScriptVerb::Press;
    std::string name;       // button or axis name
    KeyCode key = KeyCode::None;
    Vector2 from{};         // reference pixels
    Vector2 to{};
    float value = 0.0f;     // axis value
    double duration = 0.0;  // drag
    // press: how long it waits for a full-screen ad to leave the button uncovered.
    double coverWait = kDefaultCoverWaitSeconds;

    // Longer than any test ad (the rewarded one runs 8 s), so a press timed just as
    // an ad comes up still lands once it closes.
    static constexpr double kDefaultCoverWaitSeconds = 10.0;
};

} // namespace bd
