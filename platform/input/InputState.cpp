/*
 * Turns queued input events into one frame's keys, mouse buttons, scroll and touches. Commit first
 * ages the last frame's state, then feeds events oldest first to Apply, which picks a helper by
 * kind. A helper returns false when the event would hide a change already made this frame; that
 * event and all behind it stay in the feed for the next Commit, so the order holds across devices.
 * Touch movement is worked out last, from the final positions.
 */
#include "platform/input/InputState.h"

namespace bd {
namespace {
bool IsOver(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
} // namespace

// Assigning a fresh object also sets mouseActsAsTouch back to true and forgets the mouse position.
// Events still in the feed are left there.
void InputState::Reset() { *this = InputState{}; }

void InputState::Commit(InputFeed& feed)
{
    // Only kHeld outlives a frame: flags 3 after a press become 1, and 4 after a release becomes
    // 0. This must come before any event is applied, since a leftover kDown would keep refusing
    // the release.
    for (std::uint8_t& k : keys_) {
        k &= kHeld;
    }
    for (std::uint8_t& b : mouse_) {
        b &= kHeld;
    }
    scroll_ = {};

    // Touches that ended last frame leave the list; the rest start out stationary.
    int kept = 0;
    for (int i = 0; i < touchCount_; ++i) {
        TrackedTouch& t = touches_[static_cast<size_t>(i)];
        if (IsOver(t.touch.phase)) {
            continue;
        }
        // Taken before this frame's events, so the movement computed below spans all of them.
        t.previous = t.touch.position;
        t.touch.phase = TouchPhase::Stationary;
        // Compacts in place and keeps the order: if touch 1 of 0, 1, 2 is over, touch 2 moves to
        // slot 1. kept never passes i, so no unread entry is overwritten.
        touches_[static_cast<size_t>(kept++)] = t;
    }
    touchCount_ = kept;

    // An event is popped only once applied; a refused one stays in front and is tried again by the
    // next Commit.
    while (!feed.empty() && Apply(feed.front())) {
        feed.PopFront();
    }

    for (int i = 0; i < touchCount_; ++i) {
        Touch& touch = touches_[static_cast<size_t>(i)].touch;
        touch.deltaPosition = touch.phase == TouchPhase::Began ? Vector2{}
                                                               : touch.position - touches_[static_cast<size_t>(i)].previous;
        // A finger that moved and came back within the frame has no net movement.
        if (touch.phase == TouchPhase::Moved && touch.deltaPosition == Vector2{}) {
            touch.phase = TouchPhase::Stationary;
        }
    }
}

bool InputState::Apply(const InputFeed::Event& e)
{
    switch (e.kind) {
    case InputFeed::Kind::Key:
        // An unknown code counts as applied. Returning false would leave it at the front and block
        // the feed for good.
        return e.code < kKeyCodeCount ? ApplyPress(keys_[e.code], e.down) : true;
    case InputFeed::Kind::MouseMove:
        mousePosition_ = e.position;
        mousePresent_ = true;
        if (mouseActsAsTouch && (mouse_[0] & kHeld) != 0) {
            return ApplyTouch(0, true, TouchPhase::Moved, e.position);
        }
        return true;
    case InputFeed::Kind::MouseButton:
        if (e.code >= kMouseButtons) {
            return true;
        }
        if (!ApplyPress(mouse_[e.code], e.down)) {
            return false;
        }
        if (e.code == 0 && mouseActsAsTouch) {
            // Runs only after the press was accepted, so a refused button event leaves the touch
            // alone too. The touch is placed at the last reported mouse position.
            ApplyTouch(0, true, e.down ? TouchPhase::Began : TouchPhase::Ended, mousePosition_);
        }
        return true;
    case InputFeed::Kind::Scroll:
        scroll_ += e.position;
        return true;
    case InputFeed::Kind::Touch:
        return ApplyTouch(e.touchId, false, e.phase, e.position);
    case InputFeed::Kind::ReleaseAll:
        return ApplyReleaseAll();
    }
    return true;
}

// Allows one change per key and frame. A press and release queued together give 0 -> 3, then the
// release is refused; the next Commit trims 3 to 1 and the release makes it 4. Releasing a key
// that is not held is accepted and sets nothing.
bool InputState::ApplyPress(std::uint8_t& flags, bool down)
{
    if (down) {
        if ((flags & kUp) != 0) {
            return false; // released this frame: the new press shows next frame
        }
        flags |= (flags & kHeld) != 0 ? 0 : (kHeld | kDown); // a held key's repeat is no new press
        return true;
    }
    if ((flags & kDown) != 0) {
        return false; // pressed this frame: the release shows next frame
    }
    if ((flags & kHeld) != 0) {
        flags = static_cast<std::uint8_t>((flags & ~kHeld) | kUp);
    }
    return true;
}

bool InputState::ApplyTouch(std::int64_t sourceId, bool fromMouse, TouchPhase phase, Vector2 position)
{
    TrackedTouch* t = Find(sourceId, fromMouse);
    if (phase == TouchPhase::Began) {
        if (t != nullptr && IsOver(t->touch.phase)) {
            return false; // the same finger lifted this frame: the new touch begins next frame
        }
        if (t == nullptr) {
            // With the table full the touch is dropped. Its later moves and its end find no entry
            // and are swallowed below.
            if (touchCount_ == kMaxTouches) {
                return true;
            }
            // Asked before touchCount_ grows, or the stale id in the new slot would count as used.
            const int fingerId = FreeFingerId();
            TrackedTouch& added = touches_[static_cast<size_t>(touchCount_++)];
            added = TrackedTouch{};
            added.touch.fingerId = fingerId;
            added.touch.phase = TouchPhase::Began;
            added.touch.position = position;
            added.sourceId = sourceId;
            added.fromMouse = fromMouse;
            added.previous = position;
            return true;
        }
        phase = TouchPhase::Moved; // a repeated down for a finger already down
    }
    if (t == nullptr || IsOver(t->touch.phase)) {
        return true;
    }
    if (phase == TouchPhase::Moved || phase == TouchPhase::Stationary) {
        t->touch.position = position;
        // A touch that began this frame keeps the phase Began, while its position still follows
        // the finger.
        if (t->touch.phase != TouchPhase::Began) {
            t->touch.phase = TouchPhase::Moved;
        }
        return true;
    }
    if (t->touch.phase == TouchPhase::Began) {
        return false; // began this frame: it ends next frame
    }
    // Only Ended and Canceled get this far.
    t->touch.phase = phase;
    t->touch.position = position;
    return true;
}

// Checks everything before changing anything, so a refusal leaves no half-released state. One key,
// button or touch that went down this frame makes the whole event wait.
bool InputState::ApplyReleaseAll()
{
    for (std::uint8_t k : keys_) {
        if ((k & kDown) != 0) {
            return false;
        }
    }
    for (std::uint8_t b : mouse_) {
        if ((b & kDown) != 0) {
            return false;
        }
    }
    for (int i = 0; i < touchCount_; ++i) {
        if (touches_[static_cast<size_t>(i)].touch.phase == TouchPhase::Began) {
            return false;
        }
    }
    for (std::uint8_t& k : keys_) {
        if ((k & kHeld) != 0) {
            k = kUp;
        }
    }
    for (std::uint8_t& b : mouse_) {
        if ((b & kHeld) != 0) {
            b = kUp;
        }
    }
    for (int i = 0; i < touchCount_; ++i) {
        Touch& touch = touches_[static_cast<size_t>(i)].touch;
        if (!IsOver(touch.phase)) {
            touch.phase = TouchPhase::Canceled;
        }
    }
    return true;
}

// The mouse has a single touch, so its sourceId is ignored; fromMouse keeps it apart from a finger
// whose id is also 0. Touches that ended this frame are still found.
InputState::TrackedTouch* InputState::Find(std::int64_t sourceId, bool fromMouse)
{
    for (int i = 0; i < touchCount_; ++i) {
        TrackedTouch& t = touches_[static_cast<size_t>(i)];
        if (t.fromMouse == fromMouse && (fromMouse || t.sourceId == sourceId)) {
            return &t;
        }
    }
    return nullptr;
}

// Ends at touchCount_ at the latest, since that many touches cannot use more ids. With 0 and 2 in
// use it gives 1. A touch that ended this frame keeps its id until the next Commit.
int InputState::FreeFingerId() const
{
    for (int id = 0;; ++id) {
        bool used = false;
        for (int i = 0; i < touchCount_ && !used; ++i) {
            used = touches_[static_cast<size_t>(i)].touch.fingerId == id;
        }
        if (!used) {
            return id;
        }
    }
}

// Still finds the touch in the frame it ends. The index holds only until the next Commit, which
// may shift the list.
int InputState::mouseTouchIndex() const
{
    for (int i = 0; i < touchCount_; ++i) {
        if (touches_[static_cast<size_t>(i)].fromMouse) {
            return i;
        }
    }
    return -1;
}

bool InputState::anyKey() const
{
    for (std::uint8_t k : keys_) {
        if ((k & kHeld) != 0) {
            return true;
        }
    }
    return false;
}

// Looks at keys only, not mouse buttons, and does not see a key that is merely still held.
bool InputState::anyKeyDown() const
{
    for (std::uint8_t k : keys_) {
        if ((k & kDown) != 0) {
            return true;
        }
    }
    return false;
}

} // namespace bd
