#pragma once
#include <string>

#include "platform/input/KeyCode.h"
#include "platform/math/Vector2.h"

namespace bd {

enum class ScriptVerb {
    Press,      // a UI button by object name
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

// One line of an input script, parsed. Points are screen pixels already scaled from
// the script's 1280 x 720 reference space at play time (see ScriptPlayer).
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
};

} // namespace bd
