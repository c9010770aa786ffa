#pragma once
#include <cstdint>
#include <string_view>

#include "platform/math/Vector2.h"

namespace bd {

// The autoplay bot's hands: the inputs a player has and nothing else. A tap is the left
// mouse button (which is also touch 0) down and up at a screen point, as the script
// player taps; the walking stick is the virtual joystick's two axes; looking around is
// one finger dragged over the right half of the screen, which the first-person kit
// follows; a second finger holds and moves a grooming tool; Interact and the register
// button are the virtual buttons their on-screen buttons press. Called from the bot's
// Input-phase feeder, so what it does is part of that frame's input.
class BotHands {
public:
    // Touch ids no backend hands out, so the bot's fingers never meet a real one.
    static constexpr std::int64_t kLookFinger = 7001;
    static constexpr std::int64_t kToolFinger = 7002;

    // Screen pixels, origin bottom-left.
    void Tap(Vector2 screenPoint);
    // The joystick: x right, y forward, each -1..1. Zero lets go of the stick.
    void Stick(Vector2 axes);
    // Drags the look finger by this many screen pixels this frame; the finger goes down
    // on the right half when it is not down yet and is lifted and put back before it
    // would leave the screen.
    void DragLook(Vector2 pixels);
    void LiftLookFinger();
    // The tool finger: down at a point, then moved to others, then lifted.
    void ToolFingerTo(Vector2 screenPoint);
    void LiftToolFinger();
    bool toolFingerDown() const { return toolDown_; }
    Vector2 toolFingerAt() const { return toolAt_; }
    // A virtual button pressed and let go ("Interact", "CashRegister").
    void PressButton(std::string_view name);
    // The stick centred and every finger lifted.
    void LetGo();

private:
    bool lookDown_ = false;
    Vector2 lookAt_{};
    bool toolDown_ = false;
    Vector2 toolAt_{};
};

} // namespace bd
