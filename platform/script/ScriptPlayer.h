#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/script/ScriptAction.h"

namespace bd {

class Engine;

// Replays an input script (format: ScriptParser) through the same inputs a player
// uses: UI buttons by name, the mouse (which is also touch 0), keys, the virtual
// joystick axes and buttons, and the simulated network switch. Attached to an engine
// it runs as an Input feeder at the start of every frame, so what it does is part of
// that frame's input. Each action runs on the first frame whose real time has reached
// the action's time. Tap and drag points are scaled from the 1280 x 720 reference space,
// y from the top as in a screenshot, to the screen (Canvas::screenSize). A press acts as a
// player can: while a full-screen ad covers the screen it waits (and the lines after it
// with it) up to the line's wait, then fails if still covered. A press of a button that
// is missing, inactive, not interactable or still covered fails the player: it stops,
// failed() turns true and errorMessage() names the line and the button. Used by the
// headless runner (--script), tests and the end-to-end bot.
class ScriptPlayer {
public:
    // Scripts are a few hundred lines; the cap keeps a device or a huge file from filling memory.
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

    // A player that failed to load reports the parse errors (one per bad line, the first
    // ScriptParser::kMaxListedErrors of them, then how many more).
    static std::unique_ptr<ScriptPlayer> FromText(std::string_view text, std::string name);
    // Only a regular file of at most kMaxFileBytes is read; anything else fails the player
    // with the path and the reason, without waiting on a pipe.
    static std::unique_ptr<ScriptPlayer> FromFile(const std::string& path);

    ~ScriptPlayer();
    ScriptPlayer(const ScriptPlayer&) = delete;
    ScriptPlayer& operator=(const ScriptPlayer&) = delete;

    // Installs Input into the engine if needed and starts playing from its next frame.
    void Attach(Engine& engine);
    void Detach();

    bool failed() const { return !error_.empty(); }
    // Every problem, one per line, each "NAME:LINE: what is wrong".
    const std::string& errorMessage() const { return error_; }
    // Every action has run (and the last drag has ended).
    bool finished() const { return next_ >= actions_.size() && !drag_.active && !coveredPress_; }
    const std::vector<ScriptAction>& actions() const { return actions_; }
    size_t actionsDone() const { return next_; }

    // Called with true for `network off`, false for `network on`; by default it
    // switches Device's simulated offline mode.
    std::function<void(bool offline)> onNetworkToggle;

    // One frame at real time `now` (seconds since the start). The feeder calls it with
    // Time::unscaledTimeAsDouble(); callable directly where there is no engine.
    void Tick(double now);

private:
    ScriptPlayer(std::string name, std::vector<ScriptAction> actions, std::string error);

    void Run(const ScriptAction& action);
    void Press(const ScriptAction& action);
    // True while a press waits for the screen to be uncovered; fails it past its wait.
    bool PressStillWaits(double now);
    void AdvanceDrag(double now);
    void Fail(const ScriptAction& action, const std::string& what);

    struct ActiveDrag {
        bool active = false;
        Vector2 from{};
        Vector2 to{};
        double start = 0.0;
        double duration = 0.0;
    };

    std::string name_;
    std::vector<ScriptAction> actions_;
    size_t next_ = 0;
    ActiveDrag drag_;
    const ScriptAction* coveredPress_ = nullptr; // a press waiting for a full-screen ad to close
    std::string error_;
    int feederId_ = 0;
};

} // namespace bd
