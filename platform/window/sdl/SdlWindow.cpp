/*
 * Runs one SDL window and its OpenGL context, and turns SDL's event queue into calls on an
 * InputFeed. DisplayReachable may start SDL's video subsystem and leave it running; Open then uses
 * it as it is, and the destructor shuts it down. Open has to succeed before PumpEvents or Swap,
 * which use the window. UpdateDrawableSize keeps the pixel size and the pixels-per-point ratios
 * that PumpEvents needs to place the mouse, so it runs at the end of Open and again on each size
 * change. Positions reach the feed in drawable pixels with y pointing up.
 */
#include "platform/window/sdl/SdlWindow.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/input/InputFeed.h"
#include "platform/render/Screen.h"
#include "platform/render/gl/GlResources.h"

namespace bd {
namespace {

// Scancodes name a key's physical place, so the mapping does not follow the keyboard layout. The
// four ranges rely on both enums numbering those keys in the same consecutive order:
// SDL_SCANCODE_C is A + 2 and so becomes KeyCode::A + 2. Keys without a counterpart give
// KeyCode::None, which PumpEvents drops.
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
    // SDL numbers 0 after 9, on the main row and on the keypad, so neither zero fits the ranges
    // above and both are mapped singly here.
    switch (code) {
    case SDL_SCANCODE_0: return KeyCode::Alpha0;
    case SDL_SCANCODE_KP_0: return KeyCode::Keypad0;
    case SDL_SCANCODE_KP_PERIOD: return KeyCode::KeypadPeriod;
    case SDL_SCANCODE_KP_ENTER: return KeyCode::KeypadEnter;
    case SDL_SCANCODE_KP_PLUS: return KeyCode::KeypadPlus;
    case SDL_SCANCODE_KP_MINUS: return KeyCode::KeypadMinus;
    case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
    // The Android back button arrives as AC_BACK and shares Escape's code, so the game handles one
    // key for both.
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

// SDL counts left, middle, right as 1, 2, 3, while the feed gets left 0, right 1, middle 2, so
// subtracting one would swap the last two. Other buttons give -1, and PumpEvents skips those.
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

// Checks the environment first, which costs nothing, and then starts SDL video to prove that the
// display answers. After a true result the subsystem stays initialised for Open.
bool SdlWindow::DisplayReachable()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as unset.
    const bool hasX11 = x11 != nullptr && *x11 != '\0';
    const bool hasWayland = wayland != nullptr && *wayland != '\0';
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    const bool explicitDriver = chosen != nullptr && *chosen != '\0';
    if (!hasX11 && !hasWayland && !explicitDriver) {
        return false;
    }
    // Video is already running, so starting it again would only add to SDL's reference count,
    // which the destructor lowers once.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        return true;
    }
    // Only the servers the environment names: SDL would otherwise fall back to its
    // offscreen driver and "open" a window nobody sees. SDL_VIDEODRIVER still wins.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, hasWayland ? (hasX11 ? "wayland,x11" : "wayland") : "x11");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    // A driver other than x11 or wayland is accepted only if SDL_VIDEODRIVER asked for it;
    // otherwise the subsystem is shut down again, so a false result leaves nothing started.
    const bool real = driver != nullptr && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0);
    if (!real && !explicitDriver) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    return true;
}

// Each step needs the one before it. A failure returns at once and cleans up nothing here:
// whatever was created stays in the members, and the destructor releases it.
bool SdlWindow::Open(const char* title, int width, int height, bool vsync, std::string& error)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    // Set even when DisplayReachable did the starting, so the destructor gives the subsystem back
    // in both cases.
    videoStarted_ = true;
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0"); // real touches arrive as touches only
    // SDL reads the GL attributes when it creates the window and the context, so they must be set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) {
        error = std::string("cannot create the window: ") + SDL_GetError();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError() +
                " (a software renderer works: install Mesa, e.g. libgl1-mesa-dri)";
        return false;
    }
    if (SDL_GL_MakeCurrent(window_, context_) != 0) {
        error = std::string("cannot make the OpenGL context current: ") + SDL_GetError();
        return false;
    }
    // Reported only once the context is current; the destructor withdraws it before deleting the
    // context.
    GlResources::SetContextAlive(true);
    if (SDL_GL_SetSwapInterval(vsync ? 1 : 0) != 0 && vsync) {
        SDL_GL_SetSwapInterval(-1); // adaptive if plain vsync is refused; unsynced otherwise
    }
    UpdateDrawableSize();
    return true;
}

// Tears down in reverse order of creation: context, window, video subsystem. The checks let it run
// after an Open that failed halfway or was never called.
SdlWindow::~SdlWindow()
{
    GlResources::SetContextAlive(false);
    if (context_ != nullptr) {
        SDL_GL_DeleteContext(context_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

// On a high-DPI display the window size is in points and the drawable in pixels: 800 points over
// 1600 pixels gives a ratio of 2. A zero window size falls back to 1 instead of dividing by zero.
void SdlWindow::UpdateDrawableSize()
{
    int points_w = 0, points_h = 0;
    SDL_GetWindowSize(window_, &points_w, &points_h);
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    pixelsPerPointX_ = points_w > 0 ? static_cast<float>(drawableWidth_) / static_cast<float>(points_w) : 1.0f;
    pixelsPerPointY_ = points_h > 0 ? static_cast<float>(drawableHeight_) / static_cast<float>(points_h) : 1.0f;
    Screen::SetSize(drawableWidth_, drawableHeight_);
}

void SdlWindow::PumpEvents(InputFeed& feed, int waitMilliseconds)
{
    SDL_Event event;
    // Only the first event may be waited for; the rest are polled at the end of the loop. When the
    // wait times out, the loop is skipped.
    bool have = waitMilliseconds > 0 ? SDL_WaitEventTimeout(&event, waitMilliseconds) != 0 : SDL_PollEvent(&event) != 0;
    // SDL measures the mouse in points from the top left. With a drawable height of 1440 and a
    // ratio of 2, y = 100 becomes 1440 - 200 = 1240 pixels from the bottom.
    const auto toScreen = [this](int x, int y) {
        return Vector2{static_cast<float>(x) * pixelsPerPointX_,
                       static_cast<float>(drawableHeight_) - static_cast<float>(y) * pixelsPerPointY_};
    };
    while (have) {
        switch (event.type) {
        case SDL_QUIT: quitRequested_ = true; break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateDrawableSize(); break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // With ignoreFocus_ set this stays true, so backgrounded() keeps answering false.
                focused_ = ignoreFocus_;
                // Key and button releases may go to another window once focus is gone, which would
                // leave them held in the feed.
                feed.ReleaseAll();
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
            case SDL_WINDOWEVENT_MINIMIZED:
                minimised_ = !ignoreFocus_;
                feed.ReleaseAll();
                break;
            case SDL_WINDOWEVENT_RESTORED: minimised_ = false; break;
            default: break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Holding a key makes SDL send repeated key-downs; only the real press and release go
            // on.
            if (event.key.repeat == 0) {
                const KeyCode key = MapKey(event.key.keysym.scancode);
                if (key != KeyCode::None) {
                    feed.Key(key, event.type == SDL_KEYDOWN);
                }
            }
            break;
        case SDL_MOUSEMOTION:
            // Drops mouse events that SDL makes up from touches, as the hint in Open also asks, so
            // that one finger does not act twice.
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                feed.MoveMouse(toScreen(event.motion.x, event.motion.y));
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID) {
                const int button = MapMouseButton(event.button.button);
                if (button >= 0) {
                    // The position goes first, so the feed has the click's own place when the
                    // button changes.
                    feed.MoveMouse(toScreen(event.button.x, event.button.y));
                    feed.MouseButton(button, event.type == SDL_MOUSEBUTTONDOWN);
                }
            }
            break;
        case SDL_MOUSEWHEEL:
            feed.Scroll({static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y)});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const TouchPhase phase = event.type == SDL_FINGERDOWN   ? TouchPhase::Began
                                     : event.type == SDL_FINGERUP ? TouchPhase::Ended
                                                                  : TouchPhase::Moved;
            // Touch coordinates are 0..1 over the window, y down.
            const Vector2 at{event.tfinger.x * static_cast<float>(drawableWidth_),
                             (1.0f - event.tfinger.y) * static_cast<float>(drawableHeight_)};
            feed.Touch(static_cast<std::int64_t>(event.tfinger.fingerId), phase, at);
            break;
        }
        default: break;
        }
        have = SDL_PollEvent(&event) != 0;
    }
}

void SdlWindow::Swap() { SDL_GL_SwapWindow(window_); }

void SdlWindow::SetKeepAwake(bool keepAwake)
{
    // The screen saver being off means the desktop is already kept awake. Comparing with SDL's
    // current state makes repeated calls with the same value do nothing.
    if (keepAwake == (SDL_IsScreenSaverEnabled() == SDL_FALSE)) {
        return;
    }
    if (keepAwake) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

} // namespace bd
