#pragma once
// The count kept by CountingAllocator.h, for test files of a binary whose one
// CountingAllocator.h include lives in another file.
#include <atomic>

namespace bd::test {
inline std::atomic<long> allocationCount{0};
inline long AllocationCount() { return allocationCount.load(); }
} // namespace bd::test
