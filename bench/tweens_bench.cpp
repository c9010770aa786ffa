// What running tweens cost per frame: N objects each with an endless ping-pong scale
// (the play button's kind of tween), stepped through a whole engine frame.
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/kits/Tween.h"

namespace bd {
namespace {

void BM_TweenFrame(benchmark::State& state)
{
    Engine engine;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        GameObject& object = engine.activeScene().CreateGameObject("Button");
        Tween::ScaleTo(object, {1.2f, 1.2f, 1.2f}, 0.8f).setEase(Ease::InOutSine).setLoopPingPong();
    }
    engine.Step(1.0f / 60.0f);
    for (auto _ : state) {
        engine.Step(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TweenFrame)->Arg(0)->Arg(100)->Arg(1000);

} // namespace
} // namespace bd

BENCHMARK_MAIN();
