// CPU cost of a frame of the demo scene: headless (game, culling, renderer callbacks),
// and in the windowed build with the OpenGL backend, with and without the monitor's
// render-texture pass, reported as a ratio; the shop room's frame with and without its
// shadow map; and the shop's frame with and without the wall mirror's reflection.
// Allocations per steady frame are counted (C++ allocations of this process; the GL
// driver's own mallocs are not seen).
// The windowed cases need a display: run under xvfb-run -a.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <new>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Screen.h"
#include "scenes/GameScenes.h"

#if BARBERSHOP_WINDOW
#include <memory>
#include <string>

#include "platform/input/Input.h"
#include "camera/MirrorReflection.h"
#include "platform/kits/firstperson/FirstPersonController.h"
#include "platform/render/gl/GlRenderDevice.h"
#include "platform/render/gl/GlUiBatch.h"
#include "platform/render/gl/GlUiPainter.h"
#include "platform/window/sdl/SdlWindow.h"
#endif

namespace {
std::atomic<long> allocations{0};
// Out of line so the compiler does not pair a visible malloc with the delete below.
[[gnu::noinline]] void Release(void* p) noexcept { std::free(p); }
} // namespace

void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }

namespace bd {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 120;

void BM_DemoFrameHeadless(benchmark::State& state)
{
    Engine engine;
    RegisterGameScenes(engine);
    if (!engine.LoadNow("demo")) {
        state.SkipWithError("the build has no 'demo' scene");
        return;
    }
    engine.AddFrameHook(FramePhase::Render, [] { SceneRenderer::RenderFrame(); });
    for (int i = 0; i < kWarmUpFrames; ++i) {
        engine.Step(kFrame);
    }
    const long before = allocations.load();
    for (auto _ : state) {
        engine.Step(kFrame);
    }
    const long allocated = allocations.load() - before;
    state.counters["allocs/frame"] = static_cast<double>(allocated) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DemoFrameHeadless)->Unit(benchmark::kMillisecond);

#if BARBERSHOP_WINDOW

double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

Camera* MonitorCamera()
{
    GameObject* object = FindGameObject("Monitor Camera");
    return object != nullptr ? object->GetComponent<Camera>() : nullptr;
}

// One window, renderer and UI for every windowed case.
struct WindowedDemo {
    SdlWindow window;
    GlRenderDevice device;
    GlUiBatch ui;
    GlUiPainter painter;
    std::string error;
    bool ready = false;

    WindowedDemo()
    {
        if (!SdlWindow::DisplayReachable()) {
            error = "no display: run this benchmark under xvfb-run -a";
            return;
        }
        ready = window.Open("render_bench", Screen::kReferenceWidth, Screen::kReferenceHeight, false, error) && device.Init() &&
                ui.Init(error);
        if (!ready && error.empty()) {
            error = device.error();
        }
    }

    void Hook(Engine& engine)
    {
        SceneRenderer::SetDevice(&device);
        engine.AddFrameHook(FramePhase::Render, [this] {
            device.SetBackbufferSize(window.drawableWidth(), window.drawableHeight());
            SceneRenderer::RenderFrame();
            ui.Begin(window.drawableWidth(), window.drawableHeight());
            painter.Paint(ui);
            ui.End();
        });
    }
};

WindowedDemo& Demo()
{
    static auto* demo = new WindowedDemo(); // lives to exit: GL objects outlast the benchmarks
    return *demo;
}

// Warms up, then steps frames in pairs with `toggle(true)` and `toggle(false)`, so both sides
// see the same machine state, and reports each side's mean frame time, the ratio
// (with / without) and the allocations per frame. Unbinds the device when done.
template <typename Toggle>
void RunAlternatingFrames(benchmark::State& state, WindowedDemo& demo, Engine& engine, Toggle toggle)
{
    for (int i = 0; i < kWarmUpFrames; ++i) {
        toggle(i % 2 == 0);
        engine.Step(kFrame);
        demo.window.Swap();
    }
    double with = 0.0, without = 0.0;
    long frames = 0;
    const long before = allocations.load();
    for (auto _ : state) {
        for (const bool on : {true, false}) {
            toggle(on);
            const double start = ThreadSeconds();
            engine.Step(kFrame);
            demo.window.Swap();
            (on ? with : without) += ThreadSeconds() - start;
        }
        ++frames;
    }
    const long allocated = allocations.load() - before; // before the counters map allocates
    SceneRenderer::SetDevice(nullptr);
    state.counters["with_ms"] = with / static_cast<double>(frames) * 1000.0;
    state.counters["without_ms"] = without / static_cast<double>(frames) * 1000.0;
    state.counters["ratio"] = without > 0.0 ? with / without : 0.0;
    state.counters["allocs/frame"] = static_cast<double>(allocated) / static_cast<double>(frames * 2);
}

// Frames alternate between the full scene and the scene without the monitor's camera,
// so both see the same machine state; the ratio is with / without.
void BM_DemoFrameRenderTextureRatio(benchmark::State& state)
{
    WindowedDemo& demo = Demo();
    if (!demo.ready) {
        state.SkipWithError(demo.error.c_str());
        return;
    }
    Engine engine;
    RegisterGameScenes(engine);
    Input::Install(engine);
    engine.LoadNow("demo");
    demo.Hook(engine);
    Camera* monitor = MonitorCamera();
    if (monitor == nullptr) {
        state.SkipWithError("the demo scene has no 'Monitor Camera'");
        return;
    }
    RunAlternatingFrames(state, demo, engine, [monitor](bool on) { monitor->setEnabled(on); });
}
BENCHMARK(BM_DemoFrameRenderTextureRatio)->Unit(benchmark::kMillisecond)->Iterations(300);

// The shop room model with its posed customers (the "shop-room" tour), frames alternating
// with and without the light's shadow-map pass.
void BM_ShopRoomFrameShadowRatio(benchmark::State& state)
{
    WindowedDemo& demo = Demo();
    if (!demo.ready) {
        state.SkipWithError(demo.error.c_str());
        return;
    }
    Engine engine;
    RegisterGameScenes(engine);
    Input::Install(engine);
    engine.LoadNow("shop-room");
    demo.Hook(engine);
    RunAlternatingFrames(state, demo, engine, [](bool on) { RenderSettings::shadows = on; });
    RenderSettings::shadows = true;
}
BENCHMARK(BM_ShopRoomFrameShadowRatio)->Unit(benchmark::kMillisecond)->Iterations(300);

// The shop scene from the player's start, turned to the wall mirror: runs of frames with
// the mirror's reflection on, then off (the glass still drawn), so the texture and camera
// it makes again after each switch stay out of the figures. The argument is the
// reflection's size; the shop uses its own setting in the game.
void BM_ShopMirrorFrameRatio(benchmark::State& state)
{
    WindowedDemo& demo = Demo();
    if (!demo.ready) {
        state.SkipWithError(demo.error.c_str());
        return;
    }
    Engine engine;
    RegisterGameScenes(engine);
    Input::Install(engine);
    engine.LoadNow("Shop");
    demo.Hook(engine);
    auto* mirror = FindObjectOfType<MirrorReflection>();
    auto* player = FindObjectOfType<FirstPersonController>();
    if (mirror == nullptr || player == nullptr) {
        state.SkipWithError("the shop scene has no MirrorReflection or no first-person player");
        return;
    }
    mirror->m_TextureSize = static_cast<int>(state.range(0));
    player->SetLook(-2.5f, 8.0f); // the mirror fills the middle of the view
    for (int i = 0; i < kWarmUpFrames; ++i) {
        engine.Step(kFrame);
        demo.window.Swap();
    }
    constexpr int kRun = 20;    // frames per run
    constexpr int kSettle = 2;  // frames after a switch left out
    double with = 0.0, without = 0.0;
    long frames = 0, drawsWith = 0, drawsWithout = 0;
    long allocationsSettled = 0;
    for (auto _ : state) {
        for (const bool on : {true, false}) {
            mirror->setEnabled(on);
            for (int i = 0; i < kRun; ++i) {
                demo.device.ResetCounters();
                const long allocationsBefore = allocations.load();
                const double start = ThreadSeconds();
                engine.Step(kFrame);
                demo.window.Swap();
                const double spent = ThreadSeconds() - start;
                if (i < kSettle) {
                    continue;
                }
                allocationsSettled += allocations.load() - allocationsBefore;
                (on ? with : without) += spent;
                (on ? drawsWith : drawsWithout) += demo.device.drawCalls();
            }
        }
        frames += kRun - kSettle;
    }
    mirror->setEnabled(true);
    SceneRenderer::SetDevice(nullptr);
    state.counters["with_ms"] = with / static_cast<double>(frames) * 1000.0;
    state.counters["without_ms"] = without / static_cast<double>(frames) * 1000.0;
    state.counters["ratio"] = without > 0.0 ? with / without : 0.0;
    state.counters["draws_with"] = static_cast<double>(drawsWith) / static_cast<double>(frames);
    state.counters["draws_without"] = static_cast<double>(drawsWithout) / static_cast<double>(frames);
    state.counters["allocs/frame"] = static_cast<double>(allocationsSettled) / static_cast<double>(frames * 2);
}
BENCHMARK(BM_ShopMirrorFrameRatio)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond)->Iterations(15);

#else

void BM_DemoFrameRenderTextureRatio(benchmark::State& state)
{
    for (auto _ : state) {
    }
    state.SetLabel("skipped: headless-only build (BARBERSHOP_WINDOW=OFF)");
}
BENCHMARK(BM_DemoFrameRenderTextureRatio)->Iterations(1);

#endif

} // namespace
} // namespace bd

BENCHMARK_MAIN();
