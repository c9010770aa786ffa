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
    // One line for a finished autoplay day: its frames' median and worst CPU time and the
    // resident memory now (scripts/soak reads these to see whether later days cost more).
    void PrintDay(std::FILE* out, int day);

private:
    struct Frame {
        float cpuSeconds;
        float runSeconds;
    };
    bool enabled_;
    std::vector<Frame> frames_;
    Clock::time_point firstFrameEnd_{};
    std::size_t dayStart_ = 0; // first frame of the day being played
};

// Peak resident memory of this process so far (VmHWM), in kB; 0 where unknown.
long PeakResidentKilobytes();
// Resident memory of this process now (VmRSS), in kB; 0 where unknown.
long ResidentKilobytes();

} // namespace bd
