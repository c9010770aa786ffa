/*
 * Runs the game's desktop window on SDL2: brings up the video subsystem, creates the OpenGL window
 * and context, then drains the event queue whenever asked. Open has to succeed first, since
 * pumping, sizing and swapping work on the window and context it creates. Events are offered to
 * FeedSdlInputEvent, and those it declines, such as quit, resize and focus changes, update the
 * state the getters report. UpdateDrawableSize keeps the input mapping and the Screen size in
 * step.
 */
#include "platform/window/sdl/SdlWindow.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/input/InputFeed.h"
#include "platform/window/sdl/SdlInputEvents.h"
#include "platform/render/Screen.h"
#include "platform/render/gl/GlResources.h"

namespace bd {

// A true result after a fresh start leaves SDL video running; Open notices that through
// SDL_WasInit and takes over shutting it down. With SDL_VIDEODRIVER set, neither display variable
// is needed and whatever driver SDL starts is accepted.
bool SdlWindow::DisplayReachable()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool hasX11 = x11 != nullptr && *x11 != '\0';
    const bool hasWayland = wayland != nullptr && *wayland != '\0';
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    const bool explicitDriver = chosen != nullptr && *chosen != '\0';
    if (!hasX11 && !hasWayland && !explicitDriver) {
        return false;
    }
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
    const bool real = driver != nullptr && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0);
    if (!real && !explicitDriver) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    return true;
}

bool SdlWindow::Open(const char* title, int width, int height, bool vsync, std::string& error)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    // From here the destructor quits video, whether this call or DisplayReachable started it.
    videoStarted_ = true;
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0"); // real touches arrive as touches only
    // GL attributes affect only windows and contexts created after them, so they come before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // Failures from here on leave what was already created in the members, for the destructor to
    // free.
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
    GlResources::SetContextAlive(true);
    // The swap interval belongs to the current context, so this has to follow SDL_GL_MakeCurrent.
    if (SDL_GL_SetSwapInterval(vsync ? 1 : 0) != 0 && vsync) {
        SDL_GL_SetSwapInterval(-1); // adaptive if plain vsync is refused; unsynced otherwise
    }
    UpdateDrawableSize();
    return true;
}

// Undoes Open in reverse order, dropping the alive flag before the context itself goes. The checks
// let it run after an Open that failed halfway or was not called.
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

void SdlWindow::UpdateDrawableSize()
{
    int points_w = 0, points_h = 0;
    SDL_GetWindowSize(window_, &points_w, &points_h);
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    // A window 1280 points wide with a 2560 pixel drawable gives 2.0. A size of zero points falls
    // back to 1.0 instead of dividing by zero.
    pixelsPerPointX_ = points_w > 0 ? static_cast<float>(drawableWidth_) / static_cast<float>(points_w) : 1.0f;
    pixelsPerPointY_ = points_h > 0 ? static_cast<float>(drawableHeight_) / static_cast<float>(points_h) : 1.0f;
    Screen::SetSize(drawableWidth_, drawableHeight_);
}

void SdlWindow::PumpEvents(InputFeed& feed, int waitMilliseconds)
{
    SDL_Event event;
    // Only the first event is waited for; the rest of the queue is polled, so one call sleeps at
    // most once. A timeout skips the loop.
    bool have = waitMilliseconds > 0 ? SDL_WaitEventTimeout(&event, waitMilliseconds) != 0 : SDL_PollEvent(&event) != 0;
    while (have) {
        // The mapping is rebuilt for each event, so a resize handled earlier in the queue already
        // applies to the clicks behind it.
        if (FeedSdlInputEvent(event, {drawableWidth_, drawableHeight_, pixelsPerPointX_, pixelsPerPointY_}, feed)) {
            // The feed has seen F11 as well by now. Repeats are skipped, or holding the key would
            // keep flipping the mode.
            if (event.type == SDL_KEYDOWN && event.key.repeat == 0 && event.key.keysym.scancode == SDL_SCANCODE_F11) {
                ToggleFullscreen();
            }
            have = SDL_PollEvent(&event) != 0;
            continue;
        }
        switch (event.type) {
        case SDL_QUIT: quitRequested_ = true; break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateDrawableSize(); break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // The ignore flag is read only when focus changes, so setting it after focus was
                // lost does not bring the window back to the foreground.
                focused_ = ignoreFocus_;
                // A key or button let go while another window has the focus may not be reported
                // here, so everything held is released now.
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
        default: break;
        }
        have = SDL_PollEvent(&event) != 0;
    }
}

void SdlWindow::ToggleFullscreen()
{
    if (window_ == nullptr) {
        return;
    }
    // The desktop's own resolution: no mode switch, and the 16:9 layout rules still hold.
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Refreshes the size at once, so events still in the queue are not mapped with the old one.
    UpdateDrawableSize();
}

bool SdlWindow::fullscreen() const
{
    return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlWindow::Swap() { SDL_GL_SwapWindow(window_); }

void SdlWindow::SetKeepAwake(bool keepAwake)
{
    // Asks SDL for the present state instead of keeping a copy; a disabled screen saver means
    // already awake, so repeated calls change nothing.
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
