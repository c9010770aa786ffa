#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/math/Vector2.h"

namespace bd {

class Button;
class Engine;

// Seeded random play (--monkey): during each frame's Input phase it taps, drags, touches
// with a second finger, taps keys, tilts the joystick axes and taps whatever UI button
// shows on screen, in every scene, popups and the working view included. The same seed gives
// the same run. Made and attached by the Runtime; it touches only the player's inputs.
class Monkey {
public:
    explicit Monkey(std::uint64_t seed);
    ~Monkey();
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    void Attach(Engine& engine);
    void Detach();
    long actions() const { return actions_; }
    // The scenes it played in, in the order first seen.
    const std::vector<std::string>& scenesVisited() const { return scenes_; }

private:
    struct Drag {
        bool active = false;
        Vector2 from{}, to{};
        int frame = 0, frames = 0;
        bool touch = false;
    };

    void Tick();
    void Act();
    void StepDrag();
    Vector2 RandomPoint();
    void PressRandomButton();

    std::mt19937_64 random_;
    int feederId_ = -1;
    Drag drag_;
    long actions_ = 0;
    std::vector<Button*> buttons_;
    std::vector<std::string> scenes_;
};

} // namespace bd
