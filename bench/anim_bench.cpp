// What animating the shop's customers costs: 30 customer models (their skeleton, clips
// and the character controller) stepped for one frame, walking, turning, sitting and
// paying. Headless, only the state machines and the root motion run; posed, every bone
// is sampled, blended and written as in the window. The aim constraint turns each head
// afterwards. `allocs/frame` counts heap allocations in the measured frames.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/MultiAimConstraint.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Model.h"
#include "tests/support/CountingAllocator.h"

namespace bd {
namespace {

constexpr int kCustomers = 30;
constexpr float kFrame = 1.0f / 60.0f;

struct Crowd {
    Engine engine;
    std::vector<Animator*> animators;

    explicit Crowd(bool pose)
    {
        const auto model =
            Model::Load(std::filesystem::path(BD_SOURCE_DIR) / "content/models/customer.glb", "models/customer.glb");
        const auto controller = std::make_shared<const AnimatorController>(MakeCharacterController());
        const std::shared_ptr<const std::vector<AnimationClip>> clips(model, &model->clips());
        Transform& player = engine.activeScene().CreateGameObject("Player").transform();
        player.setPosition({0.0f, 1.6f, 0.0f});
        for (int i = 0; i < kCustomers; ++i) {
            GameObject& customer = model->Instantiate(engine.activeScene());
            customer.transform().setPosition({static_cast<float>(i % 6) - 3.0f, 0.0f, static_cast<float>(i / 6) + 1.0f});
            auto* animator = customer.AddComponent<Animator>();
            animator->poseWhenHeadless = pose;
            animator->Setup(controller, clips);
            auto* aim = customer.AddComponent<MultiAimConstraint>();
            aim->constrainedObject = customer.transform().Find("Armature/Hips/Spine/Chest/Neck/Head");
            aim->sources = {{&player, 1.0f}};
            aim->setWeight(0.5f);
            animators.push_back(animator);
        }
    }

    // A third walk, a third turn while walking slowly, a third sit; one in six pays.
    void Drive()
    {
        for (int i = 0; i < kCustomers; ++i) {
            Animator& a = *animators[static_cast<size_t>(i)];
            const float forward = i % 3 == 0 ? 1.0f : i % 3 == 1 ? 0.3f : 2.0f;
            const float turn = i % 3 == 1 ? 0.6f : i % 3 == 2 ? 2.0f : 0.0f;
            a.SetFloat("Forward", forward, 0.1f, kFrame);
            a.SetFloat("Turn", turn, 0.1f, kFrame);
        }
    }
};

void StepCrowd(benchmark::State& state, bool pose)
{
    Crowd crowd(pose);
    for (int i = 0; i < kCustomers; i += 6) {
        crowd.animators[static_cast<size_t>(i)]->Play("GivingCash");
    }
    for (int warm = 0; warm < 120; ++warm) { // everyone settles into their state
        crowd.Drive();
        crowd.engine.Step(kFrame);
    }
    AnimationSystem& system = AnimationSystem::Of(crowd.engine);
    const long before = test::AllocationCount();
    for (auto _ : state) {
        crowd.Drive();
        system.Step(kFrame);
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(test::AllocationCount() - before) / static_cast<double>(state.iterations()));
    state.counters["animators"] = static_cast<double>(system.animatorCount());
}

void BM_ThirtyAnimatorsHeadless(benchmark::State& state) { StepCrowd(state, false); }
void BM_ThirtyAnimatorsPosed(benchmark::State& state) { StepCrowd(state, true); }

// The whole frame with the head aims in LateUpdate, posed.
void BM_ThirtyCustomersFramePosed(benchmark::State& state)
{
    Crowd crowd(true);
    for (int warm = 0; warm < 60; ++warm) {
        crowd.Drive();
        crowd.engine.Step(kFrame);
    }
    const long before = test::AllocationCount();
    for (auto _ : state) {
        crowd.Drive();
        crowd.engine.Step(kFrame);
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(test::AllocationCount() - before) / static_cast<double>(state.iterations()));
}

BENCHMARK(BM_ThirtyAnimatorsHeadless)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThirtyAnimatorsPosed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThirtyCustomersFramePosed)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace bd

BENCHMARK_MAIN();
