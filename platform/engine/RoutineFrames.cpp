#include <array>
#include <new>

#include "platform/engine/Routine.h"

namespace bd {
namespace {

// The coroutine frames of finished routines, kept by size class for the next routine of
// that size: the number of routines alive at once is small and bounded, so after the
// first of each kind has run, starting one allocates nothing. Main thread only, as the
// routines are. Frames larger than the largest class go to the heap as usual.
class RoutineFrames {
public:
    static constexpr std::size_t kGrain = 64;
    static constexpr std::size_t kClasses = 16; // up to 1 KiB

    void* Take(std::size_t size)
    {
        const std::size_t sizeClass = ClassOf(size);
        if (sizeClass >= kClasses) {
            return ::operator new(size);
        }
        if (FreeFrame* frame = free_[sizeClass]) {
            free_[sizeClass] = frame->next;
            return frame;
        }
        return ::operator new((sizeClass + 1) * kGrain);
    }

    void Give(void* memory, std::size_t size) noexcept
    {
        const std::size_t sizeClass = ClassOf(size);
        if (sizeClass >= kClasses) {
            ::operator delete(memory);
            return;
        }
        auto* frame = static_cast<FreeFrame*>(memory);
        frame->next = free_[sizeClass];
        free_[sizeClass] = frame;
    }

private:
    struct FreeFrame {
        FreeFrame* next;
    };
    static std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }

    std::array<FreeFrame*, kClasses> free_{};
};

RoutineFrames& Frames()
{
    static RoutineFrames frames; // never destroyed before the last routine: frames are only kept
    return frames;
}

} // namespace

void* Routine::promise_type::operator new(std::size_t size) { return Frames().Take(size); }

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept { Frames().Give(frame, size); }

} // namespace bd
