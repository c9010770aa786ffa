#pragma once
#include <array>
#include <cstdint>

#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector2.h"

namespace bd {

// Raw input events waiting for the next frame, in the order they happened. The window
// backend pushes between frames and the script player during the Input phase; the
// InputState turns them into the frame's state. A fixed ring, so pushing never
// allocates; consecutive moves of one pointer merge into one event.
class InputFeed {
public:
    enum class Kind : std::uint8_t { Key, MouseMove, MouseButton, Scroll, Touch, ReleaseAll };

    struct Event {
        Kind kind = Kind::Key;
        bool down = false;          // Key, MouseButton
        std::uint8_t code = 0;      // KeyCode or mouse button
        TouchPhase phase = TouchPhase::Began;
        std::int64_t touchId = 0;   // the backend's own finger id, any value
        Vector2 position{};         // MouseMove, Touch; delta for Scroll
    };

    static constexpr int kCapacity = 256;
    static constexpr int kMouseButtons = 5;

    void PressKey(KeyCode key) { Key(key, true); }
    void ReleaseKey(KeyCode key) { Key(key, false); }
    void Key(KeyCode key, bool down);
    // Screen pixels, origin bottom-left, y up.
    void MoveMouse(Vector2 position);
    // 0 left, 1 right, 2 middle.
    void MouseButton(int button, bool down);
    void Scroll(Vector2 delta);
    // `touchId` is the backend's finger id; Began, Moved, Ended or Canceled.
    void Touch(std::int64_t touchId, TouchPhase phase, Vector2 position);
    // Focus lost: every held key and button goes up and every touch is cancelled.
    void ReleaseAll();

    bool empty() const { return count_ == 0; }
    int size() const { return count_; }
    const Event& front() const { return events_[static_cast<size_t>(head_)]; }
    void PopFront();
    void Clear();
    // Events refused because the ring was full (logged once per overflow burst).
    long dropped() const { return dropped_; }

private:
    void Push(const Event& event);
    Event* Last();

    std::array<Event, kCapacity> events_{};
    int head_ = 0;
    int count_ = 0;
    long dropped_ = 0;
    bool overflowLogged_ = false;
};

} // namespace bd
