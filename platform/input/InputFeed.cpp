/*
 * Queues raw input events in a fixed ring: the input calls add at the tail and PopFront removes
 * from the head. Repeated moves and scrolls are merged into the newest event to save room. Only
 * that newest event is considered, so a move never slips past a press queued in between. When the
 * ring is full, new events are dropped and counted.
 */
#include "platform/input/InputFeed.h"

#include "platform/engine/Log.h"

namespace bd {

void InputFeed::Key(KeyCode key, bool down)
{
    if (key == KeyCode::None || key == KeyCode::Count) {
        return;
    }
    Event e;
    e.kind = Kind::Key;
    e.code = static_cast<std::uint8_t>(key);
    e.down = down;
    Push(e);
}

void InputFeed::MoveMouse(Vector2 position)
{
    if (Event* last = Last(); last != nullptr && last->kind == Kind::MouseMove) {
        last->position = position;
        return;
    }
    Event e;
    e.kind = Kind::MouseMove;
    e.position = position;
    Push(e);
}

void InputFeed::MouseButton(int button, bool down)
{
    // Checked before the cast to one byte, which would turn -1 into 255.
    if (button < 0 || button >= kMouseButtons) {
        return;
    }
    Event e;
    e.kind = Kind::MouseButton;
    e.code = static_cast<std::uint8_t>(button);
    e.down = down;
    Push(e);
}

void InputFeed::Scroll(Vector2 delta)
{
    if (Event* last = Last(); last != nullptr && last->kind == Kind::Scroll) {
        // Scroll amounts add up where positions replace each other: 1 and then 2 leave one event
        // of 3.
        last->position += delta;
        return;
    }
    Event e;
    e.kind = Kind::Scroll;
    e.position = delta;
    Push(e);
}

void InputFeed::Touch(std::int64_t touchId, TouchPhase phase, Vector2 position)
{
    // Both phases are stored as Moved, and merge only if the newest event is a move of the same
    // touch. Began and ended touches always get their own event.
    if (phase == TouchPhase::Moved || phase == TouchPhase::Stationary) {
        phase = TouchPhase::Moved;
        if (Event* last = Last();
            last != nullptr && last->kind == Kind::Touch && last->touchId == touchId && last->phase == TouchPhase::Moved) {
            last->position = position;
            return;
        }
    }
    Event e;
    e.kind = Kind::Touch;
    e.touchId = touchId;
    e.phase = phase;
    e.position = position;
    Push(e);
}

void InputFeed::ReleaseAll()
{
    // Queued like the rest instead of emptying the ring, so events sent earlier still come out
    // before it.
    Event e;
    e.kind = Kind::ReleaseAll;
    Push(e);
}

void InputFeed::PopFront()
{
    if (count_ == 0) {
        return;
    }
    head_ = (head_ + 1) % kCapacity;
    --count_;
    // An empty ring allows the warning again, giving one message per backlog and not one per lost
    // event.
    if (count_ == 0) {
        overflowLogged_ = false;
    }
}

void InputFeed::Clear()
{
    // The dropped_ count is kept. Old events stay in the array but are out of reach with a count
    // of zero.
    head_ = 0;
    count_ = 0;
    overflowLogged_ = false;
}

void InputFeed::Push(const Event& event)
{
    if (count_ == kCapacity) {
        ++dropped_;
        if (!overflowLogged_) {
            overflowLogged_ = true;
            Debug::LogWarning("Input: more than 256 raw events waited for one frame; later ones were dropped. "
                              "Is the engine stepping frames?");
        }
        return;
    }
    // The tail wraps round: with 256 slots, head 250 and 10 events waiting, the next goes to slot
    // 4.
    events_[static_cast<size_t>((head_ + count_) % kCapacity)] = event;
    ++count_;
}

InputFeed::Event* InputFeed::Last()
{
    // Points into the ring so that callers can merge in place; use it before the next push or pop.
    return count_ == 0 ? nullptr : &events_[static_cast<size_t>((head_ + count_ - 1) % kCapacity)];
}

} // namespace bd
