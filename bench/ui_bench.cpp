// What the UI and input cost per frame on a menu-sized screen: collecting the draw
// list (what the renderer walks each frame), one hit test (each pointer press and
// each IsPointerOverGameObject call), and a whole engine frame with the Input hook,
// an EventSystem and a tap every other frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/UIDrawList.h"
#include "platform/ui/UIFactory.h"

namespace bd {
namespace {

// `panels` popups, each a dimmer with a panel, a title and four buttons (7 graphics
// with labels), all open and stacked, over a background.
void BuildMenu(Engine& engine, int panels)
{
    Canvas::SetScreenSize(Screen::kReferenceWidth, Screen::kReferenceHeight);
    Canvas& canvas = ui::MakeCanvas(engine.activeScene(), "Menu");
    ui::MakePanel(canvas, "Background", ui::RectPlacement::Fill(), Color::gray());
    for (int p = 0; p < panels; ++p) {
        ui::Popup popup = ui::MakePopup(canvas, "Popup" + std::to_string(p), ui::RectPlacement::Center({700, 500}),
                                        Color::white());
        ui::MakeText(popup.panel, "Title", "Settings", ui::RectPlacement::Band(0.8f, 1.0f));
        for (int b = 0; b < 4; ++b) {
            ui::MakeButton(popup.panel, "Btn" + std::to_string(b), "OK",
                           ui::RectPlacement::Center({300, 80}, {0, 120.0f - 80.0f * static_cast<float>(b)}),
                           Color::green());
        }
    }
}

void BM_DrawListCollect(benchmark::State& state)
{
    Engine engine;
    BuildMenu(engine, static_cast<int>(state.range(0)));
    std::vector<UIDrawItem> items;
    for (auto _ : state) {
        UIDrawList::Collect(items);
        benchmark::DoNotOptimize(items.data());
    }
    state.counters["graphics"] = static_cast<double>(items.size());
}
BENCHMARK(BM_DrawListCollect)->Arg(1)->Arg(5)->Arg(20);

void BM_Raycast(benchmark::State& state)
{
    Engine engine;
    BuildMenu(engine, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(UIDrawList::Raycast({640, 320}));
    }
}
BENCHMARK(BM_Raycast)->Arg(1)->Arg(5)->Arg(20);

void BM_FrameWithInputAndTaps(benchmark::State& state)
{
    Engine engine;
    Input::Install(engine);
    BuildMenu(engine, 5);
    engine.Step(1.0f / 60.0f);
    bool down = false;
    for (auto _ : state) {
        Input::feed().MoveMouse({640, 320});
        Input::feed().MouseButton(0, down = !down);
        engine.Step(1.0f / 60.0f);
    }
}
BENCHMARK(BM_FrameWithInputAndTaps);

} // namespace
} // namespace bd

BENCHMARK_MAIN();
