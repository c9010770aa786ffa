#pragma once
#include <array>
#include <cstdint>

#include "platform/input/InputFeed.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector2.h"

namespace bd {

// This frame's keys, mouse and touches, built from the raw events once per frame by
// Commit. "Down" and "up" flags hold for exactly one frame. A press and release that
// arrive between the same two frames are spread over two frames (down now, up next)
// so no click is lost; Commit stops at the first such event and leaves the rest in the
// feed. With mouseActsAsTouch the left mouse button is also a touch. Fixed tables; no
// allocation. Owned by the Input facade.
class InputState {
public:
    static constexpr int kMaxTouches = 10;
    static constexpr int kMouseButtons = InputFeed::kMouseButtons;

    void Commit(InputFeed& feed);
    void Reset();

    bool GetKey(KeyCode key) const { return Has(key, kHeld); }
    bool GetKeyDown(KeyCode key) const { return Has(key, kDown); }
    bool GetKeyUp(KeyCode key) const { return Has(key, kUp); }
    bool anyKey() const;
    bool anyKeyDown() const;

    Vector2 mousePosition() const { return mousePosition_; }
    // False until the backend or a script has reported a mouse position.
    bool mousePresent() const { return mousePresent_; }
    Vector2 mouseScrollDelta() const { return scroll_; }
    bool GetMouseButton(int button) const { return MouseHas(button, kHeld); }
    bool GetMouseButtonDown(int button) const { return MouseHas(button, kDown); }
    bool GetMouseButtonUp(int button) const { return MouseHas(button, kUp); }

    int touchCount() const { return touchCount_; }
    // 0 <= index < touchCount(), in the order the fingers went down.
    const Touch& GetTouch(int index) const { return touches_[static_cast<size_t>(index)].touch; }
    // The touch made by the left mouse button, or -1.
    int mouseTouchIndex() const;

    bool mouseActsAsTouch = true;

private:
    static constexpr std::uint8_t kHeld = 1, kDown = 2, kUp = 4;

    struct TrackedTouch {
        Touch touch;
        std::int64_t sourceId = 0;
        bool fromMouse = false;
        Vector2 previous{};
    };

    bool Has(KeyCode key, std::uint8_t flag) const
    {
        const int i = static_cast<int>(key);
        return i > 0 && i < kKeyCodeCount && (keys_[static_cast<size_t>(i)] & flag) != 0;
    }
    bool MouseHas(int button, std::uint8_t flag) const
    {
        return button >= 0 && button < kMouseButtons && (mouse_[static_cast<size_t>(button)] & flag) != 0;
    }

    // Each returns false when the event must wait for the next frame.
    bool Apply(const InputFeed::Event& e);
    bool ApplyPress(std::uint8_t& flags, bool down);
    bool ApplyTouch(std::int64_t sourceId, bool fromMouse, TouchPhase phase, Vector2 position);
    bool ApplyReleaseAll();
    TrackedTouch* Find(std::int64_t sourceId, bool fromMouse);
    int FreeFingerId() const;

    std::array<std::uint8_t, kKeyCodeCount> keys_{};
    std::array<std::uint8_t, kMouseButtons> mouse_{};
    Vector2 mousePosition_{};
    Vector2 scroll_{};
    bool mousePresent_ = false;
    std::array<TrackedTouch, kMaxTouches> touches_{};
    int touchCount_ = 0;
};

} // namespace bd
