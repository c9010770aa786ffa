#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/engine/Time.h"
#include "tests/engine/EngineTestSupport.h"

// Counts every allocation of this test binary so a test can assert that a running
// frame makes none.
namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size)
{
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace bd {
namespace {

class Ticker : public Component {
public:
    float total = 0.0f;
    void Update() override { total += Time::deltaTime(); }
    void LateUpdate() override { total -= 0.0f; }
    Routine Tick()
    {
        for (;;) {
            co_await WaitForSeconds{0.1f};
            total += 1.0f;
        }
    }
};

TEST(FrameAllocation, ARunningFrameAllocatesNothing)
{
    Engine engine;
    for (int i = 0; i < 200; ++i) {
        Ticker* ticker = engine.activeScene().CreateGameObject("Ticker").AddComponent<Ticker>();
        if (i % 10 == 0) {
            ticker->StartCoroutine(ticker->Tick());
        }
    }
    engine.AddFrameHook(FramePhase::Update, [] {});
    test::StepFrames(engine, 30); // warm up: starts, first list growth

    const long before = allocations.load();
    test::StepFrames(engine, 600);
    EXPECT_EQ(before, allocations.load());
}

} // namespace
} // namespace bd
