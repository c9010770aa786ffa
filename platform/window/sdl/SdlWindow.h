#pragma once
#include <string>

struct SDL_Window;

namespace bd {

class InputFeed;

// The game's window: an SDL2 window with an OpenGL 3.3 core context and vsync. It
// turns SDL's events into raw input for the InputFeed (mouse, keys, real touches;
// Escape is the back key; F11 toggles fullscreen) and tracks whether the game should be paused: focus lost
// or minimised. Owned by the windowed runner; one per process.
class SdlWindow {
public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // False when neither DISPLAY nor WAYLAND_DISPLAY is set or SDL cannot reach the display.
    static bool DisplayReachable();

    // Opens the window and makes the context current; on failure `error` says which step
    // failed and SDL's reason.
    bool Open(const char* title, int width, int height, bool vsync, std::string& error);

    // Handles every pending event; `wait` sleeps up to that many milliseconds for one first.
    void PumpEvents(InputFeed& feed, int waitMilliseconds = 0);
    bool quitRequested() const { return quitRequested_; }
    // Focus lost or minimised.
    bool backgrounded() const { return minimised_ || !focused_; }
    // The window never counts as backgrounded (screenshot runs under a bare X server).
    void setIgnoreFocus(bool ignore) { ignoreFocus_ = ignore; }

    // F11: fullscreen at the desktop's resolution, or back to the window.
    void ToggleFullscreen();
    bool fullscreen() const;

    int drawableWidth() const { return drawableWidth_; }
    int drawableHeight() const { return drawableHeight_; }
    void Swap();
    // Lets the desktop dim and lock the screen, or keeps it awake while the game runs.
    void SetKeepAwake(bool keepAwake);

private:
    void UpdateDrawableSize();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool videoStarted_ = false;
    bool quitRequested_ = false;
    bool focused_ = true;
    bool minimised_ = false;
    bool ignoreFocus_ = false;
    int drawableWidth_ = 0;
    int drawableHeight_ = 0;
    float pixelsPerPointX_ = 1.0f;
    float pixelsPerPointY_ = 1.0f;
};

} // namespace bd
