#pragma once
#include <array>
#include <chrono>
#include <cstddef>
#include <typeinfo>

namespace bd {

// Where one frame's time went: the wall time of each kind of callback (a component
// type's Update, Awake, a routine, an engine hook) summed over the frame. The engine
// feeds it only when one is installed (`Engine::SetFrameProbe`, by --profile), so a
// normal frame pays nothing; the profile reads it after each frame to name what ran in
// its slowest ones. Fixed storage: it allocates nothing while frames run.
class FrameProbe {
public:
    using Clock = std::chrono::steady_clock;

    // One kind of callback: `what` is a literal ("Update", "hook FixedStep"), `type` the
    // component's type or null for an engine hook.
    struct Entry {
        const char* what = nullptr;
        const std::type_info* type = nullptr;
        const char* hookName = nullptr;
        double seconds = 0.0;
        int calls = 0;
    };
    static constexpr std::size_t kSlots = 1024;

    FrameProbe();
    void BeginFrame();
    void Add(const char* what, const std::type_info* type, const char* hookName, double seconds);
    // The entries this frame added to, in no order.
    const Entry* begin() const { return used_.data(); }
    const Entry* end() const { return used_.data() + usedCount_; }
    std::size_t size() const { return usedCount_; }
    // Objects made this frame (GameObject constructions the engine saw).
    int objectsCreated = 0;
    // Also time each component's Update, LateUpdate and FixedUpdate: off by default, as
    // the clock reads cost more than a quiet frame's work (BD_PROFILE_EACH_CALL=1).
    bool eachCall = false;

private:
    std::array<Entry, kSlots> used_{};
    std::array<int, kSlots * 2> index_{}; // open addressing into used_, -1 = empty
    std::size_t usedCount_ = 0;
};

// Times one callback into a probe when there is one.
class ProbeScope {
public:
    ProbeScope(FrameProbe* probe, const char* what, const std::type_info* type, const char* hookName = nullptr)
        : probe_(probe), what_(what), type_(type), hookName_(hookName)
    {
        if (probe_ != nullptr) {
            start_ = FrameProbe::Clock::now();
        }
    }
    ~ProbeScope()
    {
        if (probe_ != nullptr) {
            probe_->Add(what_, type_, hookName_,
                        std::chrono::duration<double>(FrameProbe::Clock::now() - start_).count());
        }
    }
    ProbeScope(const ProbeScope&) = delete;
    ProbeScope& operator=(const ProbeScope&) = delete;

private:
    FrameProbe* probe_;
    const char* what_;
    const std::type_info* type_;
    const char* hookName_;
    FrameProbe::Clock::time_point start_{};
};

} // namespace bd
