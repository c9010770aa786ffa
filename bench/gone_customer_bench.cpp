// What a customer who has left the shop still costs ("gone-customer"): the shop scene's
// day controller makes customers from its template, they walk and animate for a while,
// then each leaves the way a paid customer does (marked as going out, it enters the
// street's "outside" trigger). A left customer stays in the scene, deactivated, until the
// scene ends, and a day brings twice its number of them, so the heap bytes each one keeps
// (glibc's mallinfo2, after a frame for the deferred destroys) is what a long run grows by.
// Reports the bytes per customer while in the shop and once gone; a gone customer over
// its budget fails the benchmark.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <string>
#include <vector>

#include "base/SceneTable.h"
#include "bench/BenchGameWorld.h"
#include "game/customers/AICharacterControl.h"
#include "game/day/GameplayController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/physics/Collider.h"

namespace bd {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kCustomers = 60;
constexpr int kFramesInShop = 120;
// Day 100 leaves 180 more customers in the scene than day 10: at this much each, 0.7 MB,
// under the 1 MB the whole scene may grow by.
constexpr long kGoneBudgetBytes = 4096;

long HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>(info.uordblks + info.hblkhd);
}

Collider* FindOutsideTrigger(const Scene& scene)
{
    for (const auto& object : scene.objects()) {
        if (object->CompareTag("outside")) {
            if (auto* trigger = object->GetComponent<Collider>()) {
                return trigger;
            }
        }
    }
    return nullptr;
}

struct CustomerHeap {
    long inShop = 0; // bytes, all of them still in the shop
    long gone = 0;   // bytes, all of them gone
};

// Makes `count` customers at the door, lets them walk and animate, then sends them out.
CustomerHeap ComeAndGo(Engine& engine, const GameplayController& day, Collider& outside, int count)
{
    CustomerHeap heap;
    const long before = HeapInUse();
    std::vector<AICharacterControl*> customers;
    for (int i = 0; i < count; ++i) {
        GameObject& made = Instantiate(*day.Character, *day.characterPlace);
        auto* customer = made.GetComponent<AICharacterControl>();
        customer->target = day.outsidePoint;
        made.SetActive(true);
        customer->SendIn();
        customers.push_back(customer);
    }
    for (int i = 0; i < kFramesInShop; ++i) {
        engine.Step(kFrame);
    }
    heap.inShop = HeapInUse() - before;
    for (AICharacterControl* customer : customers) {
        customer->AfterCash();
        customer->OnTriggerEnter(outside);
    }
    engine.Step(kFrame); // the deferred destroys
    heap.gone = HeapInUse() - before;
    return heap;
}

void BM_GoneCustomerHeap(benchmark::State& state)
{
    BenchGameWorld world(10);
    Engine& engine = world.engine;
    GameplayController* day = engine.LoadNow(SceneTable::Shop.name) ? GameplayController::instance : nullptr;
    Collider* outside = day != nullptr ? FindOutsideTrigger(engine.activeScene()) : nullptr;
    if (day == nullptr || day->Character == nullptr || day->characterPlace == nullptr || outside == nullptr) {
        state.SkipWithError("the shop has no day controller with a customer template, door and outside trigger");
        return;
    }
    day->StopAllCoroutines(); // the fixture makes the customers
    // The first customers grow the scene's lists and caches once; they are not counted.
    ComeAndGo(engine, *day, *outside, kCustomers);
    CustomerHeap heap;
    for (auto _ : state) {
        heap = ComeAndGo(engine, *day, *outside, kCustomers);
    }
    const double perInShop = static_cast<double>(heap.inShop) / kCustomers;
    const double perGone = static_cast<double>(heap.gone) / kCustomers;
    state.counters["bytes/customer in shop"] = perInShop;
    state.counters["bytes/gone customer"] = perGone;
    if (perGone > static_cast<double>(kGoneBudgetBytes)) {
        state.SkipWithError(("a gone customer keeps " + std::to_string(static_cast<long>(perGone)) +
                             " heap bytes, over its budget of " + std::to_string(kGoneBudgetBytes))
                                .c_str());
    }
}
BENCHMARK(BM_GoneCustomerHeap)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace bd

BENCHMARK_MAIN();
