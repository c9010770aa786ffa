#pragma once
#include "platform/math/Vector2.h"

namespace bd {

// The autoplay bot's hands: the inputs a player has and nothing else. A tap is the left
// mouse button (which is also touch 0) down and up at a screen point, as the script
// player taps; the walking stick is the virtual joystick's two axes; looking around is
// one finger dragged over the right half of the screen, which the first-person kit
// follows; Interact is the virtual button. Called from the bot's Input-phase feeder,
// so what it does is part of that frame's input.
class BotHands {
public:
    // A touch id no backend hands out, so the look finger never meets a real one.
    static constexpr long kLookFinger = 7001;

    // Screen pixels, origin bottom-left.
    void Tap(Vector2 screenPoint);
    // The joystick: x right, y forward, each -1..1. Zero lets go of the stick.
    void Stick(Vector2 axes);
    // Drags the look finger by this many screen pixels this frame; the finger goes down
    // on the right half when it is not down yet and is lifted and put back before it
    // would leave the screen.
    void DragLook(Vector2 pixels);
    void LiftLookFinger();
    void PressInteract();
    // The stick centred and the look finger lifted.
    void LetGo();

private:
    bool lookDown_ = false;
    Vector2 lookAt_{};
};

} // namespace bd
