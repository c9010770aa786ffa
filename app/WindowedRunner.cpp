// The windowed player: SDL window, OpenGL renderer, real input. Compiled into every
// barbershop binary but empty unless the build has a window.
#if BARBERSHOP_WINDOW

#include <chrono>
#include <cstdio>
#include <string>

#include "app/RunOptions.h"
#include "app/RunProfile.h"
#include "app/Runtime.h"
#include "platform/ads/Ads.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/sdl/SdlAudioOutput.h"
#include "platform/device/Device.h"
#include "platform/device/SystemUrlOpener.h"
#include "platform/engine/FileKind.h"
#include "platform/engine/LogText.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/kits/Haptics.h"
#include "platform/kits/sdl/SdlGamepad.h"
#include "platform/kits/sdl/SdlRumbleHaptics.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Screen.h"
#include "platform/render/gl/GlRenderDevice.h"
#include "platform/render/gl/GlAdOverlay.h"
#include "platform/render/gl/GlScreenshot.h"
#include "platform/render/gl/GlUiBatch.h"
#include "platform/render/gl/GlUiPainter.h"
#include "platform/window/sdl/SdlWindow.h"
#include "services/clips/GameSounds.h"

namespace bd {
namespace {

using Clock = std::chrono::steady_clock;

// Longest frame the game is told about: a stall (debugger, window drag) must not
// become one huge step.
constexpr float kMaxFrameSeconds = 0.1f;
constexpr int kScreenshotDefaultFrames = 30;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

} // namespace

int RunWindowed(const RunOptions& given)
{
    RunOptions options = given;
    const bool screenshot = !options.screenshotPath.empty();
    if (screenshot && !options.frames && !options.seconds) {
        options.frames = kScreenshotDefaultFrames;
    }
    // Refused before any window opens: the picture is never written into a device or a FIFO.
    if (const std::string kind = screenshot ? NotARegularFile(options.screenshotPath) : std::string();
        !kind.empty()) {
        std::fprintf(stderr, "barbershop: --screenshot: %s %s, not a file to write\n",
                     QuotedPath(options.screenshotPath).c_str(), kind.c_str());
        return 2;
    }
    if (!SdlWindow::DisplayReachable()) {
        std::fprintf(stderr, "barbershop: no display found (DISPLAY/WAYLAND_DISPLAY unset or unreachable); "
                             "run with --headless for a simulated run\n");
        return 2;
    }

    SdlWindow window;
    std::string error;
    // Screenshots run as fast as possible, on a fixed frame time, so the picture of
    // frame N is the same on every machine.
    if (!window.Open("Barber Day", options.width, options.height, !screenshot, error)) {
        std::fprintf(stderr, "barbershop: %s\n", error.c_str());
        return 1;
    }
    window.setIgnoreFocus(screenshot);
    GlRenderDevice device;
    if (!device.Init()) {
        std::fprintf(stderr, "barbershop: the renderer cannot start: %s\n", device.error().c_str());
        return 1;
    }
    Runtime runtime(options);
    GlUiBatch ui;
    if (!ui.Init(error, runtime.cacheFile(GlyphAtlas::kCacheFileName))) {
        std::fprintf(stderr, "barbershop: the UI cannot start: %s\n", error.c_str());
        return 1;
    }
    GlUiPainter uiPainter;
    GlAdOverlay adOverlay;

    Engine& engine = runtime.engine();
    Input::Install(engine);
    Input::SetHasKeyboard(true); // the shop shows a desktop player the keys once
    if (AudioSystem::Of(engine) == nullptr) {
        AudioSystem::Install(engine);
    }
    SdlGamepad gamepad; // feeds the controller's sticks and south button in each Input phase
    // Nobody can press the close button in a screenshot run, so there ads end by themselves.
    Ads::simulatedNetwork().setPlayerClosesAds(!screenshot);
    // Links open in the desktop's browser and haptics rumble a controller, except in
    // screenshot runs, which must not start programs.
    SystemUrlOpener browser;
    SdlRumbleHaptics rumble;
    struct DesktopServices {
        DesktopServices(UrlOpener* opener, HapticsBackend* haptics)
        {
            Device::SetUrlOpener(opener);
            Haptics::InstallBackend(haptics);
        }
        ~DesktopServices()
        {
            Device::SetUrlOpener(nullptr);
            Haptics::InstallBackend(nullptr);
        }
    } desktop(screenshot ? nullptr : &browser, screenshot ? nullptr : &rumble);
    SceneRenderer::SetDevice(&device);
    const int renderHook = engine.AddFrameHook(FramePhase::Render, [&] {
        const int w = window.drawableWidth();
        const int h = window.drawableHeight();
        device.SetBackbufferSize(w, h);
        SceneRenderer::RenderFrame();
        ui.Begin(w, h);
        uiPainter.Paint(ui);
        adOverlay.Paint(ui, Ads::simulatedNetwork(), w, h);
        ui.End();
    }, "render");
    if (!runtime.Start()) {
        SceneRenderer::SetDevice(nullptr);
        return runtime.exitStatus();
    }
    // The sound device opens once the first frame is up: opening it can take a tenth of a
    // second (longer where the system has no device to find), which the first picture
    // need not wait for. Sources started meanwhile are already sounding, just unheard.
    bool sound = false;
    bool soundOpened = screenshot;

    // CPU time of the frame step (game, culling, GL submission), without the swap's wait.
    RunProfile profile(options.profile);
    profile.Watch(engine);
    // What the frames drew, for the profile's last line: the art's cost in draws and
    // triangles, and the renderer's in state changes between draws.
    struct DrawnTotals {
        long frames = 0, draws = 0, triangles = 0, mostTriangles = 0, stateChanges = 0;
        int mostDraws = 0, mostStateChanges = 0;
        void Add(int frameDraws, long frameTriangles, int frameStateChanges)
        {
            ++frames;
            draws += frameDraws;
            triangles += frameTriangles;
            stateChanges += frameStateChanges;
            mostDraws = frameDraws > mostDraws ? frameDraws : mostDraws;
            mostTriangles = frameTriangles > mostTriangles ? frameTriangles : mostTriangles;
            mostStateChanges = frameStateChanges > mostStateChanges ? frameStateChanges : mostStateChanges;
        }
    } drawn;
    int status = 0;
    Clock::time_point last = Clock::now();
    Clock::time_point lastShown{};
    bool shownBefore = false; // a frame was shown since the start or the last pause
    bool paused = false;
    while (!runtime.finished()) {
        window.PumpEvents(Input::feed(), paused ? 100 : 0);
        if (window.quitRequested()) {
            break;
        }
        if (window.backgrounded() != paused) {
            paused = window.backgrounded();
            engine.SetApplicationPaused(paused);
            if (sound) {
                PauseSdlAudioOutput(paused);
            }
        }
        const Clock::time_point now = Clock::now();
        float dt = static_cast<float>(Seconds(now - last));
        last = now;
        if (paused) {
            shownBefore = false; // time in the background is no frame's
            continue;
        }
        dt = screenshot ? options.fixedDeltaTime : (dt > kMaxFrameSeconds ? kMaxFrameSeconds : dt);

        const Clock::time_point frameStart = Clock::now();
        runtime.Frame(dt);
        const double frameSeconds = Seconds(Clock::now() - frameStart);

        if (screenshot && runtime.finished()) {
            profile.AddFrame(frameSeconds, Time::unscaledTimeAsDouble());
            if (!GlScreenshot::SavePng(window.drawableWidth(), window.drawableHeight(), options.screenshotPath, error)) {
                std::fprintf(stderr, "barbershop: --screenshot: %s\n", error.c_str());
                status = 1;
            }
            break;
        }
        window.SetKeepAwake(Device::sleepTimeout() == SleepTimeout::NeverSleep);
        window.Swap();
        profile.AddFrame(frameSeconds, Time::unscaledTimeAsDouble());
        drawn.Add(device.drawCalls(), device.triangles(), device.stateChanges());
        device.ResetCounters();
        const Clock::time_point shown = Clock::now();
        if (shownBefore) {
            profile.AddShownInterval(Seconds(shown - lastShown), Time::unscaledTimeAsDouble());
        }
        lastShown = shown;
        shownBefore = true;
        if (!soundOpened) {
            soundOpened = true;
            sound = StartSdlAudioOutput();
            if (sound) {
                GameSounds::Bank().RenderInBackground(); // a clip sounds once it is made
            }
        }
    }
    if (sound) {
        StopSdlAudioOutput();
    }
    engine.RemoveFrameHook(renderHook);
    SceneRenderer::SetDevice(nullptr);
    profile.Print(stderr);
    if (options.profile && drawn.frames > 0) {
        const auto frames = static_cast<double>(drawn.frames);
        std::fprintf(stderr,
                     "profile: draw calls per frame %.1f mean, %d most; triangles per frame %.0f mean, %ld most; "
                     "state changes per frame %.1f mean, %d most\n",
                     static_cast<double>(drawn.draws) / frames, drawn.mostDraws, static_cast<double>(drawn.triangles) / frames,
                     drawn.mostTriangles, static_cast<double>(drawn.stateChanges) / frames, drawn.mostStateChanges);
    }
    runtime.ReportEnd();
    return status != 0 ? status : runtime.exitStatus();
}

} // namespace bd

#endif
