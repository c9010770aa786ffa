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
// The explorer's stretch is a monkey at a player's pace that also walks the stick towards
// the room's places, switches the network and taps the virtual buttons, and writes each
// action as a --script line so the stretch can be replayed.
class Monkey {
public:
    struct Options {
        int actTenths = 7;          // tenths of the frames that see an action
        bool scriptable = false;    // only what a --script line can say (no second finger, mouse drags)
        bool walks = false;         // walks towards a chair, the register, a sofa or the door
        bool network = false;       // switches the simulated network off and on
        std::string* record = nullptr; // gets one --script line per action
        double handOverAt = 0.0;    // real time at which it lets go and stops (0: never)
    };

    explicit Monkey(std::uint64_t seed);
    Monkey(std::uint64_t seed, const Options& options);
    ~Monkey();
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    void Attach(Engine& engine);
    void Detach();
    long actions() const { return actions_; }
    // The scenes it played in, in the order first seen.
    const std::vector<std::string>& scenesVisited() const { return scenes_; }
    // It has let go of the stick at handOverAt and acts no more.
    bool handedOver() const { return handedOver_; }

private:
    struct Walk {
        int framesLeft = 0;
        std::string target;
        int axisX = 0, axisY = 0; // the stick as last set and recorded, in tenths
    };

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
    void StartWalk();
    void StepWalk();
    void SetStick(int x, int y);
    void HandOver();
    void Note(const char* format, ...);
    Vector2 ToReference(Vector2 screen) const;

    Options options_;
    Walk walk_;
    bool handedOver_ = false;
    std::mt19937_64 random_;
    int feederId_ = -1;
    Drag drag_;
    long actions_ = 0;
    std::vector<Button*> buttons_;
    std::vector<std::string> scenes_;
};

} // namespace bd
