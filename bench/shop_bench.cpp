// One frame of the shop day with thirty customers at once ("shop-crowd"): six waiting
// on the sofas, three queueing at the register and the rest walking between the door,
// the chairs, the counter and the street, each customer setting its destination every
// frame. Reports mean and p99 CPU time per headless frame, path plans against the
// walkers' destination changes, and heap allocations per steady frame (operator new
// and Detour's own, after a warm-up that lets everyone arrive somewhere).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <utility>
#include <vector>

#include "base/SceneTable.h"
#include "bench/BenchGameWorld.h"
#include "game/customers/AICharacterControl.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "base/SceneTable.h"
#include "scenes/day/ShopCrowd.h"
#include "tests/support/CountingAllocator.h"

namespace bd {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 1800;
constexpr int kMeasuredFrames = 6000;

NavMeshSurface* FindSurface(const Scene& scene)
{
    for (const auto& object : scene.objects()) {
        if (auto* surface = object->GetComponent<NavMeshSurface>()) {
            return surface;
        }
    }
    return nullptr;
}

void BM_ShopFrameWithThirtyCustomers(benchmark::State& state)
{
    BenchGameWorld world(4);
    Engine& engine = world.engine;
    if (!engine.LoadNow(SceneTable::ShopCrowd.name)) {
        state.SkipWithError("the shop-crowd scene did not load");
        return;
    }
    NavMeshSurface* surface = FindSurface(engine.activeScene());
    if (surface == nullptr || surface->crowd() == nullptr) {
        state.SkipWithError("the shop has no navigation");
        return;
    }
    for (int i = 0; i < kWarmUpFrames; ++i) {
        engine.Step(kFrame);
    }
    std::vector<double> frameMicros;
    frameMicros.reserve(kMeasuredFrames);
    const long plansBefore = surface->pathPlanCount();
    // Every customer's place to go, as its agent is asked for it each frame: the crowd's
    // walkers are moved on by the crowd, the others move on by themselves (a sofa's point).
    std::vector<std::pair<const AICharacterControl*, Vector3>> goals;
    for (const auto& object : engine.activeScene().objects()) {
        if (const auto* customer = object->GetComponent<AICharacterControl>(); customer != nullptr && customer->target != nullptr) {
            goals.emplace_back(customer, customer->target->position());
        }
    }
    long changes = 0;
    const long newBefore = test::AllocationCount();
    const long detourBefore = NavMesh::detourAllocationCount();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine.Step(kFrame);
        frameMicros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        for (auto& [customer, goal] : goals) {
            if (customer->target != nullptr &&
                Vector3::Distance(customer->target->position(), goal) > NavMeshAgent::kDestinationTolerance) {
                goal = customer->target->position();
                ++changes;
            }
        }
    }
    const long allocations =
        (test::AllocationCount() - newBefore) + (NavMesh::detourAllocationCount() - detourBefore);
    const auto frames = static_cast<double>(state.iterations());
    std::sort(frameMicros.begin(), frameMicros.end());
    state.counters["p99_us"] = frameMicros[static_cast<size_t>(0.99 * static_cast<double>(frameMicros.size() - 1))];
    state.counters["allocs/frame"] = static_cast<double>(allocations) / frames;
    state.counters["plans/frame"] = static_cast<double>(surface->pathPlanCount() - plansBefore) / frames;
    state.counters["changes/frame"] = static_cast<double>(changes) / frames;
    state.counters["customers"] = static_cast<double>(goals.size());
}
BENCHMARK(BM_ShopFrameWithThirtyCustomers)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);

// The same shop with crowds of 10 to 240: CPU per frame and per customer, to see whether
// a customer costs more in a bigger crowd (us_per_customer at 240 over the one at 10).
void BM_ShopFrameCrowdScaling(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));
    SetShopCrowdSize(size);
    BenchGameWorld world(4);
    Engine& engine = world.engine;
    const bool loaded = engine.LoadNow(SceneTable::ShopCrowd.name);
    if (!loaded) {
        SetShopCrowdSize(30);
        state.SkipWithError("the shop-crowd scene did not load");
        return;
    }
    for (int i = 0; i < kWarmUpFrames / 2; ++i) {
        engine.Step(kFrame); // the crowd is made on the first
    }
    SetShopCrowdSize(30);
    int customers = 0;
    for (const auto& object : engine.activeScene().objects()) {
        customers += object->GetComponent<AICharacterControl>() != nullptr && object->activeInHierarchy() ? 1 : 0;
    }
    double cpu = 0.0;
    for (auto _ : state) {
        timespec before{}, after{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &before);
        engine.Step(kFrame);
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &after);
        cpu += static_cast<double>(after.tv_sec - before.tv_sec) * 1e6 + static_cast<double>(after.tv_nsec - before.tv_nsec) * 1e-3;
    }
    const double perFrame = cpu / static_cast<double>(state.iterations());
    state.counters["cpu_us_per_frame"] = perFrame;
    state.counters["customers"] = customers;
    state.counters["us_per_customer"] = customers > 0 ? perFrame / customers : 0.0;
}
BENCHMARK(BM_ShopFrameCrowdScaling)->Arg(10)->Arg(30)->Arg(60)->Arg(120)->Arg(240)->Iterations(1500)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace bd

BENCHMARK_MAIN();
