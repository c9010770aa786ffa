#pragma once
// Replaces the global allocation functions with counting ones, so a test or benchmark
// can assert that a running frame allocates nothing. Include it in exactly one source
// file of a binary: the replacements are definitions, and a second copy will not link.
// Other files of the same binary read the count through AllocationCounter.h.
#include <cstdlib>
#include <new>

#include "tests/support/AllocationCounter.h"

// GCC sees the inlined free() behind a delete of new'd memory and calls it a mismatch;
// here both sides are malloc/free, so it is not.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size)
{
    ++bd::test::allocationCount;
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
