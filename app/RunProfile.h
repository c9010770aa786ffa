#pragma once
#include <chrono>
#include <cstdio>
#include <vector>

namespace bd {

// What --profile reports when a run ends: the time from the process's start to its
// first finished frame, the CPU time of each frame step (median, p99, worst, and the
// worst once the first second is over, when loading is done), and the peak resident
// memory. The headless runner and the window each keep one and feed it every frame.
class RunProfile {
public:
    using Clock = std::chrono::steady_clock;

    explicit RunProfile(bool enabled);
    bool enabled() const { return enabled_; }
    // One finished frame (shown, in the window): its CPU time and the run's unscaled
    // game time at its end.
    void AddFrame(double cpuSeconds, double runSeconds);
    void Print(std::FILE* out) const;

private:
    struct Frame {
        float cpuSeconds;
        float runSeconds;
    };
    bool enabled_;
    std::vector<Frame> frames_;
    Clock::time_point firstFrameEnd_{};
};

// Peak resident memory of this process so far (VmHWM), in kB; 0 where unknown.
long PeakResidentKilobytes();

} // namespace bd
