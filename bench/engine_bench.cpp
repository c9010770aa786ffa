// How much the engine's frame costs over the bare minimum: a frame of N components
// whose Update adds a number, against a plain loop making the same virtual call on
// the same N objects. And what world poses cost to read while a skeleton animates.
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

// A frame's pose reads while a skeleton animates: 20 bones in a chain each turned, then
// the world pose of each of 300 still pieces on a head in the room (three levels
// deep) read, as physics and the bot do each step.
void BM_StillPosesReadWhileASkeletonAnimates(benchmark::State& state)
{
    Engine engine;
    Scene& scene = engine.activeScene();
    std::vector<Transform*> bones;
    Transform* parent = nullptr;
    for (int i = 0; i < 20; ++i) {
        Transform& bone = scene.CreateGameObject("Bone").transform();
        bone.SetParent(parent, false);
        bone.setLocalPosition({0.0f, 0.1f, 0.0f});
        bones.push_back(&bone);
        parent = &bone;
    }
    Transform& head = scene.CreateGameObject("Head").transform();
    head.setPosition({1.0f, 1.2f, 0.5f});
    Transform& group = scene.CreateGameObject("Group").transform();
    group.SetParent(&head, false);
    std::vector<Transform*> pieces;
    for (int i = 0; i < 300; ++i) {
        Transform& piece = scene.CreateGameObject("Piece").transform();
        piece.SetParent(&group, false);
        piece.setLocalPosition({0.001f * static_cast<float>(i), 0.1f, 0.0f});
        pieces.push_back(&piece);
    }
    float angle = 0.0f;
    float sink = 0.0f;
    for (auto _ : state) {
        angle += 0.5f;
        for (Transform* bone : bones) {
            bone->setLocalRotation(Quaternion::Euler(angle, 0.0f, 0.0f));
        }
        for (const Transform* piece : pieces) {
            sink += piece->position().x + piece->rotation().w + piece->lossyScale().y;
        }
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(BM_StillPosesReadWhileASkeletonAnimates);

} // namespace
} // namespace bd

BENCHMARK_MAIN();
