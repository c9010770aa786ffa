#pragma once
#include <functional>

#include "platform/input/InputFeed.h"
#include "platform/input/InputState.h"
#include "platform/input/KeyCode.h"
#include "platform/input/ScreenCover.h"
#include "platform/input/Touch.h"

namespace bd {

class Engine;

// Keys, mouse and touches as game code reads them, like Time: static, valid for the
// current frame. Backends push raw events into feed(); once per frame the engine's
// Input phase runs the feeders (the script player), then commits the feed into this
// frame's state and the virtual controls. Install once per engine (further calls with
// the same engine do nothing); installing into a new engine starts from a clean state.
// Positions are screen pixels, origin bottom-left, y up.
class Input {
public:
    static void Install(Engine& engine);
    static bool installed();

    static InputFeed& feed() { return feed_; }
    // Runs at the start of each Input phase, before the feed is committed, in the order
    // added. Returns an id for RemoveFeeder (removing an unknown id is harmless).
    static int AddFeeder(std::function<void()> feeder);
    static void RemoveFeeder(int id);

    static bool GetKey(KeyCode key) { return state_.GetKey(key); }
    static bool GetKeyDown(KeyCode key) { return state_.GetKeyDown(key); }
    static bool GetKeyUp(KeyCode key) { return state_.GetKeyUp(key); }
    static bool anyKey() { return state_.anyKey(); }
    static bool anyKeyDown() { return state_.anyKeyDown(); }

    static Vector2 mousePosition() { return state_.mousePosition(); }
    static bool mousePresent() { return state_.mousePresent(); }
    static Vector2 mouseScrollDelta() { return state_.mouseScrollDelta(); }
    static bool GetMouseButton(int button) { return state_.GetMouseButton(button); }
    static bool GetMouseButtonDown(int button) { return state_.GetMouseButtonDown(button); }
    static bool GetMouseButtonUp(int button) { return state_.GetMouseButtonUp(button); }

    static int touchCount() { return state_.touchCount(); }
    static const Touch& GetTouch(int index) { return state_.GetTouch(index); }
    static bool touchFromMouse(int index) { return state_.mouseTouchIndex() == index; }

    // The left mouse button is also a touch (the smallest free fingerId, so 0 alone); on by default.
    static bool mouseActsAsTouch() { return state_.mouseActsAsTouch; }
    static void SetMouseActsAsTouch(bool on) { state_.mouseActsAsTouch = on; }

    // A keyboard and mouse are at hand (the window build says so): screens may show keys.
    static bool hasKeyboard() { return hasKeyboard_; }
    static void SetHasKeyboard(bool has) { hasKeyboard_ = has; }

    // Something outside the game (a full-screen ad) takes the whole screen: presses,
    // back keys and look input belong to it, not to the game. See ScreenCover.
    static bool IsCovered() { return ScreenCover::covered(); }

    // The whole frame step the hook runs; public for tools that drive input without an engine.
    static void RunFrame();
    // Clean state: nothing held, nothing queued, no feeders.
    static void Reset();

private:
    static inline InputFeed feed_{};
    static inline InputState state_{};
    static inline bool hasKeyboard_ = false;
};

} // namespace bd
