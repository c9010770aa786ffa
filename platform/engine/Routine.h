#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

namespace bd {

enum class WaitKind { Running, Seconds, SecondsRealtime, NextFrame, EndOfFrame };

// A timed routine: a C++20 coroutine that a component starts with StartCoroutine and
// the engine resumes on later frames. Write it as a member function returning Routine:
//     Routine Blink() { co_await WaitForSeconds{0.2f}; Close(); }
// The body runs at once up to its first co_await. A wait never ends in the frame it
// began. The routine stops when its object is deactivated or destroyed.
class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::Running;
        double until = 0.0;
        std::int64_t frameSuspended = 0;
        std::exception_ptr error;

        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        // Frames come from RoutineFrames, so a routine started every second (a countdown,
        // a sound ramp) reuses the memory of the last one instead of allocating.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept
    {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    // Hands the coroutine to the scheduler, which then owns it.
    Handle release() { return std::exchange(handle_, {}); }

private:
    void reset()
    {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

namespace detail {
void SuspendRoutine(Routine::Handle handle, WaitKind kind, double seconds);
}

// Waits `seconds` of scaled game time: a time scale of 0 holds it.
struct WaitForSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendRoutine(h, WaitKind::Seconds, seconds); }
    void await_resume() const noexcept {}
};

// Waits `seconds` of real time, whatever the time scale.
struct WaitForSecondsRealtime {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendRoutine(h, WaitKind::SecondsRealtime, seconds); }
    void await_resume() const noexcept {}
};

// Resumes after this frame has been rendered.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendRoutine(h, WaitKind::EndOfFrame, 0.0); }
    void await_resume() const noexcept {}
};

// Resumes in the next frame, after Update.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendRoutine(h, WaitKind::NextFrame, 0.0); }
    void await_resume() const noexcept {}
};

// Identifies one started routine, for StopCoroutine.
struct RoutineId {
    unsigned long long value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

} // namespace bd
