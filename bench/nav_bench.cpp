// Navigation in a shop-sized room: building the mesh from the layout, and one frame
// of a crowd of customers walking between the door, the sofas, the two seats and the
// register queue, each setting its destination every frame as the customer does.
// Reports mean and p99 per frame, path plans against destination changes, and heap
// allocations per steady frame (operator new and Detour's own, after a warm-up).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/NavMeshSurface.h"
#include "tests/support/CountingAllocator.h"

namespace bd {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 600;
constexpr int kMeasuredFrames = 6000;

// 12 x 9 m: two sofas on the west wall, two barber chairs under the mirrors on the
// north wall, the register counter in the east, a shelf in the middle.
NavMeshSource ShopLayout()
{
    NavMeshSource source;
    source.AddFloorRectangle({-6.0f, 0.0f, -4.5f}, {6.0f, 0.0f, 4.5f});
    const NavObstacleBox boxes[] = {
        {{-5.3f, 0.4f, 1.0f}, {0.45f, 0.4f, 1.2f}},  // sofa
        {{-5.3f, 0.4f, -2.5f}, {0.45f, 0.4f, 1.2f}}, // sofa
        {{2.0f, 0.5f, 3.2f}, {0.35f, 0.5f, 0.35f}},  // barber chair
        {{4.0f, 0.5f, 3.2f}, {0.35f, 0.5f, 0.35f}},  // barber chair
        {{3.0f, 1.0f, 4.3f}, {2.0f, 1.0f, 0.2f}},    // mirror stations
        {{4.5f, 0.5f, -1.5f}, {1.2f, 0.5f, 0.4f}},   // counter
        {{0.0f, 0.9f, 0.5f}, {0.8f, 0.9f, 0.3f}, 30.0f}, // shelf
    };
    for (const NavObstacleBox& box : boxes) {
        source.AddObstacleBox(box);
    }
    return source;
}

constexpr Vector3 kDoor{0.0f, 0.0f, -4.0f};
constexpr std::array<Vector3, 6> kSofaPoints{{{-4.9f, 0, 0.2f}, {-4.9f, 0, 1.0f}, {-4.9f, 0, 1.8f},
                                              {-4.9f, 0, -3.3f}, {-4.9f, 0, -2.5f}, {-4.9f, 0, -1.7f}}};
constexpr std::array<Vector3, 2> kSeatPoints{{{2.0f, 0, 2.6f}, {4.0f, 0, 2.6f}}};
constexpr std::array<Vector3, 5> kQueuePoints{
    {{3.8f, 0, -2.5f}, {3.0f, 0, -2.5f}, {2.2f, 0, -2.5f}, {1.4f, 0, -2.5f}, {0.6f, 0, -2.5f}}};

// One customer's round: door, a sofa point, a seat, a queue point, and again.
struct Customer {
    NavMeshAgent* agent = nullptr;
    int index = 0;
    int stop = 0;
    int waited = 0;
    int walked = 0;

    Vector3 Goal() const
    {
        switch (stop % 4) {
        case 0: return kDoor;
        case 1: return kSofaPoints[static_cast<size_t>(index) % kSofaPoints.size()];
        case 2: return kSeatPoints[static_cast<size_t>(index) % kSeatPoints.size()];
        default: return kQueuePoints[static_cast<size_t>(index) % kQueuePoints.size()];
        }
    }

    // Returns true when the destination changes this frame.
    bool Frame()
    {
        agent->SetDestination(Goal());
        ++walked;
        const bool there = agent->hasPath() && agent->remainingDistance() <= agent->stoppingDistance;
        if (there) {
            ++waited;
        }
        // Stay a while at each stop; a crowded point is given up after 20 s.
        if (waited > 60 + 30 * (index % 7) || walked > 60 * 20) {
            ++stop;
            waited = 0;
            walked = 0;
            return true;
        }
        return false;
    }
};

struct Shop {
    Engine engine;
    NavMeshSurface* surface = nullptr;
    std::vector<Customer> customers;

    explicit Shop(int count)
    {
        surface = engine.activeScene().CreateGameObject("Navigation").AddComponent<NavMeshSurface>();
        surface->Build(ShopLayout());
        GameObject& player = engine.activeScene().CreateGameObject("Player");
        player.transform().setPosition({1.5f, 0.0f, 0.0f});
        player.AddComponent<NavMeshObstacle>();
        for (int i = 0; i < count; ++i) {
            GameObject& body = engine.activeScene().CreateGameObject("Customer");
            body.transform().setPosition(
                {-4.5f + 0.9f * static_cast<float>(i % 10), 0.0f, -3.5f + 1.1f * static_cast<float>(i / 10)});
            auto* agent = body.AddComponent<NavMeshAgent>();
            agent->speed = 1.4f;
            agent->stoppingDistance = 0.15f;
            agent->updateRotation = false;
            customers.push_back({agent, i, i % 4, 0, 0});
        }
    }

    int Frame()
    {
        int changes = 0;
        for (Customer& customer : customers) {
            changes += customer.Frame() ? 1 : 0;
        }
        engine.Step(kFrame);
        return changes;
    }
};

void BM_NavMeshBuildShop(benchmark::State& state)
{
    const NavMeshSource source = ShopLayout();
    int polygons = 0;
    for (auto _ : state) {
        NavMeshBuildResult built = NavMesh::Build(source, {});
        if (!built) {
            state.SkipWithError(built.error.c_str());
            return;
        }
        polygons = built.mesh->polygonCount();
    }
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_NavMeshBuildShop)->Unit(benchmark::kMillisecond);

void BM_ShopCrowdFrame(benchmark::State& state)
{
    Shop shop(static_cast<int>(state.range(0)));
    if (shop.surface->crowd() == nullptr) {
        state.SkipWithError(shop.surface->lastError().c_str());
        return;
    }
    for (int i = 0; i < kWarmUpFrames; ++i) {
        shop.Frame();
    }
    std::vector<double> frameMicros;
    frameMicros.reserve(kMeasuredFrames);
    const long plansBefore = shop.surface->pathPlanCount();
    const long newBefore = test::AllocationCount();
    const long detourBefore = NavMesh::detourAllocationCount();
    long changes = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        changes += shop.Frame();
        frameMicros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    const long allocations = (test::AllocationCount() - newBefore) + (NavMesh::detourAllocationCount() - detourBefore);
    const auto frames = static_cast<double>(state.iterations());
    std::sort(frameMicros.begin(), frameMicros.end());
    state.counters["p99_us"] = frameMicros[static_cast<size_t>(0.99 * static_cast<double>(frameMicros.size() - 1))];
    state.counters["allocs/frame"] = static_cast<double>(allocations) / frames;
    state.counters["plans/frame"] = static_cast<double>(shop.surface->pathPlanCount() - plansBefore) / frames;
    state.counters["changes/frame"] = static_cast<double>(changes) / frames;
}
BENCHMARK(BM_ShopCrowdFrame)->Arg(30)->Arg(60)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace bd

BENCHMARK_MAIN();
