/*
 * Translates SDL events into InputFeed calls for keys, mouse, wheel and touches. Positions leave
 * here in drawable pixels with the origin at the bottom left, the convention of the UI rects,
 * while SDL counts y downwards. Mouse events that SDL synthesises from touches are dropped,
 * because the fingers are fed directly. The result says whether the event is of an input type, not
 * whether anything was fed.
 */
#include "platform/window/sdl/SdlInputEvents.h"

namespace bd {
namespace {

// Works from scancodes, which name physical key positions, so a key keeps its meaning whatever the
// keyboard layout. The range cases need the matching KeyCode values to be consecutive:
// SDL_SCANCODE_3 lies 2 above SDL_SCANCODE_1 and so becomes Alpha1 + 2.
KeyCode MapKey(SDL_Scancode code)
{
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code - SDL_SCANCODE_A));
    }
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (code - SDL_SCANCODE_1));
    }
    if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (code - SDL_SCANCODE_KP_1));
    }
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (code - SDL_SCANCODE_F1));
    }
    // SDL places 0 after 9 on both the main row and the keypad, so the zeros fall outside the
    // ranges above and are mapped here.
    switch (code) {
    case SDL_SCANCODE_0: return KeyCode::Alpha0;
    case SDL_SCANCODE_KP_0: return KeyCode::Keypad0;
    case SDL_SCANCODE_KP_PERIOD: return KeyCode::KeypadPeriod;
    case SDL_SCANCODE_KP_ENTER: return KeyCode::KeypadEnter;
    case SDL_SCANCODE_KP_PLUS: return KeyCode::KeypadPlus;
    case SDL_SCANCODE_KP_MINUS: return KeyCode::KeypadMinus;
    case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
    // Android's back button arrives as this code and acts as Escape.
    case SDL_SCANCODE_AC_BACK: return KeyCode::Escape;
    case SDL_SCANCODE_SPACE: return KeyCode::Space;
    case SDL_SCANCODE_RETURN: return KeyCode::Return;
    case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
    case SDL_SCANCODE_TAB: return KeyCode::Tab;
    case SDL_SCANCODE_DELETE: return KeyCode::Delete;
    case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
    case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
    case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
    case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
    case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
    case SDL_SCANCODE_UP: return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
    case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
    case SDL_SCANCODE_PERIOD: return KeyCode::Period;
    case SDL_SCANCODE_COMMA: return KeyCode::Comma;
    case SDL_SCANCODE_MINUS: return KeyCode::Minus;
    case SDL_SCANCODE_EQUALS: return KeyCode::Equals;
    default: return KeyCode::None;
    }
}

// SDL numbers the buttons left, middle, right; the feed takes right as 1 and middle as 2. Others,
// such as side buttons, give -1 and are ignored.
int MapMouseButton(Uint8 button)
{
    switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}

} // namespace

bool FeedSdlInputEvent(const SDL_Event& event, const SdlPointMapping& mapping, InputFeed& feed)
{
    // Scales window points to pixels and flips y. With 2 pixels per point and a drawable height of
    // 1440, the point (100, 50) becomes (200, 1340).
    const auto toScreen = [&mapping](int x, int y) {
        return Vector2{static_cast<float>(x) * mapping.pixelsPerPointX,
                       static_cast<float>(mapping.drawableHeight) - static_cast<float>(y) * mapping.pixelsPerPointY};
    };
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Auto-repeat of a held key is skipped, so holding it feeds a single press.
        if (event.key.repeat == 0) {
            const KeyCode key = MapKey(event.key.keysym.scancode);
            if (key != KeyCode::None) {
                feed.Key(key, event.type == SDL_KEYDOWN);
            }
        }
        return true;
    case SDL_MOUSEMOTION:
        // Without this test a finger would also move the mouse.
        if (event.motion.which != SDL_TOUCH_MOUSEID) {
            feed.MoveMouse(toScreen(event.motion.x, event.motion.y));
        }
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID) {
            const int button = MapMouseButton(event.button.button);
            if (button >= 0) {
                // The position goes first, so the press or release is fed with the pointer already
                // where it happened.
                feed.MoveMouse(toScreen(event.button.x, event.button.y));
                feed.MouseButton(button, event.type == SDL_MOUSEBUTTONDOWN);
            }
        }
        return true;
    case SDL_MOUSEWHEEL:
        // Wheel amounts are scroll steps, not positions, so the point mapping does not apply.
        feed.Scroll({static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y)});
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const TouchPhase phase = event.type == SDL_FINGERDOWN   ? TouchPhase::Began
                                 : event.type == SDL_FINGERUP ? TouchPhase::Ended
                                                              : TouchPhase::Moved;
        // Touch coordinates are 0..1 over the window, y down.
        const Vector2 at{event.tfinger.x * static_cast<float>(mapping.drawableWidth),
                         (1.0f - event.tfinger.y) * static_cast<float>(mapping.drawableHeight)};
        // On a 1920 x 1080 drawable a touch at (0.25, 0.25) is fed as (480, 810). The finger id is
        // passed on with every phase, which keeps simultaneous touches apart.
        feed.Touch(static_cast<std::int64_t>(event.tfinger.fingerId), phase, at);
        return true;
    }
    // Other events, such as window changes or quit, are left for the caller.
    default: return false;
    }
}

} // namespace bd
