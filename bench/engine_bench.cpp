// How much the engine's frame costs over the bare minimum: a frame of N components
// whose Update adds a number, against a plain loop making the same virtual call on
// the same N objects.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"

namespace bd {
namespace {

class Adder : public Component {
public:
    void Update() override { sum += 1.0f; }
    float sum = 0.0f;
};

void BM_EngineFrame(benchmark::State& state)
{
    Engine engine;
    const auto count = static_cast<int>(state.range(0));
    std::vector<Adder*> adders;
    for (int i = 0; i < count; ++i) {
        adders.push_back(engine.activeScene().CreateGameObject("Adder").AddComponent<Adder>());
    }
    engine.Step(1.0f / 60.0f);
    for (auto _ : state) {
        engine.Step(1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(adders.front()->sum);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_EngineFrame)->Arg(1000);

// The same 1,000 components, called directly through their base class: what the
// engine's frame would cost if it did nothing but the calls.
void BM_PlainVirtualLoop(benchmark::State& state)
{
    Engine engine;
    const auto count = static_cast<int>(state.range(0));
    std::vector<Component*> objects;
    for (int i = 0; i < count; ++i) {
        objects.push_back(engine.activeScene().CreateGameObject("Adder").AddComponent<Adder>());
    }
    for (auto _ : state) {
        for (Component* object : objects) {
            object->Update();
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(static_cast<Adder*>(objects.front())->sum);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(1000);

} // namespace
} // namespace bd

BENCHMARK_MAIN();
