/*
 * Checks that twenty walking agents and one obstacle, once warmed up, run 300 frames without a
 * single allocation, counted both by the test allocator and by Detour.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/NavTestSupport.h"
#include "tests/support/CountingAllocator.h"

namespace bd {
namespace {

TEST(NavAllocation, ASteadyCrowdFrameAllocatesNothing)
{
    test::NavRoom room;
    std::vector<NavMeshAgent*> agents;
    std::vector<Vector3> goals;
    for (int i = 0; i < 20; ++i) {
        // z runs from -4.5 to 4.05 and the goals mirror it, so the agents' ways cross.
        const float z = -4.5f + static_cast<float>(i) * 0.45f;
        agents.push_back(room.AddAgent("Agent", {-4.0f, 0, z}, 1.5f));
        goals.push_back({4.0f, 0, -z});
    }
    room.AddObstacle("Player", {2, 0, 3});
    auto frame = [&] {
        for (size_t i = 0; i < agents.size(); ++i) {
            agents[i]->SetDestination(goals[i]);
        }
        room.Step(1);
    };
    // Warm-up: what the first plans and frames allocate falls before the counts are read.
    for (int i = 0; i < 30; ++i) {
        frame();
    }
    const long before = test::AllocationCount();
    const long detourBefore = NavMesh::detourAllocationCount();
    for (int i = 0; i < 300; ++i) {
        frame();
    }
    EXPECT_EQ(test::AllocationCount(), before);
    EXPECT_EQ(NavMesh::detourAllocationCount(), detourBefore);
    EXPECT_GT(detourBefore, 0) << "the count sees Detour's allocations at all";
}

} // namespace
} // namespace bd
