// CPU cost of a frame of the demo scene: headless (game, culling, renderer callbacks),
// and in the windowed build with the OpenGL backend, with and without the monitor's
// render-texture pass, reported as a ratio; the shop room's frame with and without its
// shadow map; and the shop's frame with and without the wall mirror's reflection.
// Allocations per steady frame are counted (C++ allocations of this process; the GL
// driver's own mallocs are not seen).
// The windowed cases need a display: run under xvfb-run -a.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <ctime>
#include <new>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Screen.h"
#include "scenes/GameScenes.h"

#if BARBERSHOP_WINDOW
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

#if BARBERSHOP_WINDOW
struct WindowedDemo;
WindowedDemo& Demo();
#endif

// The game's engine with one scene loaded and a render hook: headless (culling and the
// renderers' callbacks, no device) or through the shared window's OpenGL device. Every
// case starts from one; it lets go of the device when the case ends.
class BenchScene {
public:
    enum class Drawing { Headless, Window };

    BenchScene(benchmark::State& state, const char* scene, Drawing drawing);
    ~BenchScene();
    BenchScene(const BenchScene&) = delete;
    BenchScene& operator=(const BenchScene&) = delete;

    // False (the case already skipped with the reason) when the scene cannot run.
    bool ready() const { return ready_; }
    Engine& engine() { return engine_; }

    // One frame, shown in the window when there is one.
    void Step();
    void WarmUp()
    {
        for (int i = 0; i < kWarmUpFrames; ++i) {
            Step();
        }
    }

private:
    Engine engine_;
#if BARBERSHOP_WINDOW
    WindowedDemo* window_ = nullptr;
#endif
    bool ready_ = false;
};

void BM_DemoFrameHeadless(benchmark::State& state)
{
    BenchScene demo(state, "demo", BenchScene::Drawing::Headless);
    if (!demo.ready()) {
        return;
    }
    demo.WarmUp();
    const long before = allocations.load();
    for (auto _ : state) {
        demo.Step();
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

#endif

BenchScene::BenchScene(benchmark::State& state, const char* scene, Drawing drawing)
{
#if BARBERSHOP_WINDOW
    if (drawing == Drawing::Window) {
        window_ = &Demo();
        if (!window_->ready) {
            state.SkipWithError(window_->error.c_str());
            window_ = nullptr;
            return;
        }
        Input::Install(engine_);
    }
#else
    (void)drawing;
#endif
    RegisterGameScenes(engine_);
    if (!engine_.LoadNow(scene)) {
        state.SkipWithError((std::string("the build has no '") + scene + "' scene").c_str());
        return;
    }
#if BARBERSHOP_WINDOW
    if (window_ != nullptr) {
        window_->Hook(engine_);
        ready_ = true;
        return;
    }
#endif
    engine_.AddFrameHook(FramePhase::Render, [] { SceneRenderer::RenderFrame(); });
    ready_ = true;
}

BenchScene::~BenchScene()
{
#if BARBERSHOP_WINDOW
    if (window_ != nullptr) {
        SceneRenderer::SetDevice(nullptr);
    }
#endif
}

void BenchScene::Step()
{
    engine_.Step(kFrame);
#if BARBERSHOP_WINDOW
    if (window_ != nullptr) {
        window_->window.Swap();
    }
#endif
}

#if BARBERSHOP_WINDOW

Camera* MonitorCamera()
{
    GameObject* object = FindGameObject("Monitor Camera");
    return object != nullptr ? object->GetComponent<Camera>() : nullptr;
}

// Warms up, then steps frames in pairs with `toggle(true)` and `toggle(false)`, so both sides
// see the same machine state, and reports each side's mean frame time, the ratio
// (with / without) and the allocations per frame.
template <typename Toggle>
void RunAlternatingFrames(benchmark::State& state, BenchScene& scene, Toggle toggle)
{
    for (int i = 0; i < kWarmUpFrames; ++i) {
        toggle(i % 2 == 0);
        scene.Step();
    }
    double with = 0.0, without = 0.0;
    long frames = 0;
    const long before = allocations.load();
    for (auto _ : state) {
        for (const bool on : {true, false}) {
            toggle(on);
            const double start = ThreadSeconds();
            scene.Step();
            (on ? with : without) += ThreadSeconds() - start;
        }
        ++frames;
    }
    const long allocated = allocations.load() - before; // before the counters map allocates
    state.counters["with_ms"] = with / static_cast<double>(frames) * 1000.0;
    state.counters["without_ms"] = without / static_cast<double>(frames) * 1000.0;
    state.counters["ratio"] = without > 0.0 ? with / without : 0.0;
    state.counters["allocs/frame"] = static_cast<double>(allocated) / static_cast<double>(frames * 2);
}

// Frames alternate between the full scene and the scene without the monitor's camera,
// so both see the same machine state; the ratio is with / without.
void BM_DemoFrameRenderTextureRatio(benchmark::State& state)
{
    BenchScene demo(state, "demo", BenchScene::Drawing::Window);
    if (!demo.ready()) {
        return;
    }
    Camera* monitor = MonitorCamera();
    if (monitor == nullptr) {
        state.SkipWithError("the demo scene has no 'Monitor Camera'");
        return;
    }
    RunAlternatingFrames(state, demo, [monitor](bool on) { monitor->setEnabled(on); });
}
BENCHMARK(BM_DemoFrameRenderTextureRatio)->Unit(benchmark::kMillisecond)->Iterations(300);

// The shop room model with its posed customers (the "shop-room" tour), frames alternating
// with and without the light's shadow-map pass.
void BM_ShopRoomFrameShadowRatio(benchmark::State& state)
{
    BenchScene room(state, "shop-room", BenchScene::Drawing::Window);
    if (!room.ready()) {
        return;
    }
    RunAlternatingFrames(state, room, [](bool on) { RenderSettings::shadows = on; });
    RenderSettings::shadows = true;
}
BENCHMARK(BM_ShopRoomFrameShadowRatio)->Unit(benchmark::kMillisecond)->Iterations(300);

// The shop scene from the player's start, turned to the wall mirror: runs of frames with
// the mirror's reflection on, then off (the glass still drawn), so the texture and camera
// it makes again after each switch stay out of the figures. The argument is the
// reflection's size; the shop uses its own setting in the game. Besides the ratio of the
// mean frame times, ratio_median is the median of the runs' own ratios, which a busy
// machine's odd slow run moves less.
void BM_ShopMirrorFrameRatio(benchmark::State& state)
{
    BenchScene shop(state, "Shop", BenchScene::Drawing::Window);
    if (!shop.ready()) {
        return;
    }
    auto* mirror = FindObjectOfType<MirrorReflection>();
    auto* player = FindObjectOfType<FirstPersonController>();
    if (mirror == nullptr || player == nullptr) {
        state.SkipWithError("the shop scene has no MirrorReflection or no first-person player");
        return;
    }
    mirror->m_TextureSize = static_cast<int>(state.range(0));
    player->SetLook(-2.5f, 8.0f); // the mirror fills the middle of the view
    shop.WarmUp();
    constexpr int kRun = 20;    // frames per run
    constexpr int kSettle = 2;  // frames after a switch left out
    double with = 0.0, without = 0.0;
    long frames = 0, drawsWith = 0, drawsWithout = 0;
    long allocationsSettled = 0;
    std::vector<double> runRatios;
    runRatios.reserve(static_cast<size_t>(state.max_iterations));
    GlRenderDevice& device = Demo().device;
    for (auto _ : state) {
        double runWith = 0.0, runWithout = 0.0;
        for (const bool on : {true, false}) {
            mirror->setEnabled(on);
            for (int i = 0; i < kRun; ++i) {
                device.ResetCounters();
                const long allocationsBefore = allocations.load();
                const double start = ThreadSeconds();
                shop.Step();
                const double spent = ThreadSeconds() - start;
                if (i < kSettle) {
                    continue;
                }
                allocationsSettled += allocations.load() - allocationsBefore;
                (on ? runWith : runWithout) += spent;
                (on ? drawsWith : drawsWithout) += device.drawCalls();
            }
        }
        with += runWith;
        without += runWithout;
        if (runRatios.size() < runRatios.capacity() && runWithout > 0.0) {
            runRatios.push_back(runWith / runWithout);
        }
        frames += kRun - kSettle;
    }
    mirror->setEnabled(true);
    std::sort(runRatios.begin(), runRatios.end());
    state.counters["with_ms"] = with / static_cast<double>(frames) * 1000.0;
    state.counters["without_ms"] = without / static_cast<double>(frames) * 1000.0;
    state.counters["ratio"] = without > 0.0 ? with / without : 0.0;
    state.counters["ratio_median"] = runRatios.empty() ? 0.0 : runRatios[runRatios.size() / 2];
    state.counters["draws_with"] = static_cast<double>(drawsWith) / static_cast<double>(frames);
    state.counters["draws_without"] = static_cast<double>(drawsWithout) / static_cast<double>(frames);
    state.counters["allocs/frame"] = static_cast<double>(allocationsSettled) / static_cast<double>(frames * 2);
    state.counters["still_shadow_redraws"] = device.staticShadowBakes(); // the still casters' map, over the run
}
BENCHMARK(BM_ShopMirrorFrameRatio)->Arg(256)->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond)->Iterations(15);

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
