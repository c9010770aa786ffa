#pragma once
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <array>
#include <vector>

#include "platform/engine/FrameProbe.h"

namespace bd {

class Engine;

// What --profile reports when a run ends: the time from the process's start to its
// first finished frame, the CPU time of each frame step (median, p99, worst, and the
// worst once the first second is over, when loading is done), in a window also the time
// from one shown frame to the next, and the peak resident memory. The headless runner
// and the window each keep one and feed it every frame.
class RunProfile {
public:
    using Clock = std::chrono::steady_clock;

    explicit RunProfile(bool enabled);
    ~RunProfile();
    RunProfile(const RunProfile&) = delete;
    RunProfile& operator=(const RunProfile&) = delete;
    bool enabled() const { return enabled_; }
    // Times what runs in each of `engine`'s frames, so Print can name what the slowest
    // ones after the first second spent their time on. `engine` must outlive the profile.
    void Watch(Engine& engine);
    // One finished frame (shown, in the window): its CPU time and the run's unscaled
    // game time at its end.
    void AddFrame(double cpuSeconds, double runSeconds);
    // The time since the previous frame was shown (the window's frame time, which the
    // drawing threads and the swap add to), with the run's game time as for AddFrame.
    void AddShownInterval(double seconds, double runSeconds);
    void Print(std::FILE* out) const;
    // One line for a finished autoplay day: its frames' median and worst CPU time and the
    // resident memory now (scripts/soak reads these to see whether later days cost more).
    void PrintDay(std::FILE* out, int day);

    struct Frame {
        float seconds;
        float runSeconds; // the run's game time at its end
    };

    // Every frame of the run, kept in fixed blocks that never move: a growing vector
    // copied the whole run into a buffer twice the size now and then, and the resident
    // memory a day reports could not tell the list from the game. The blocks are mapped
    // from the system, outside the allocator's heap: taken from the heap, each new one
    // sat above the day's objects and kept the room they left, a few MB over a soak.
    class FrameList {
    public:
        FrameList() = default;
        FrameList(const FrameList&) = delete;
        FrameList& operator=(const FrameList&) = delete;
        ~FrameList();

        void Add(Frame frame);
        std::size_t size() const { return size_; }
        bool empty() const { return size_ == 0; }
        const Frame& operator[](std::size_t i) const { return blocks_[i / kBlock][i % kBlock]; }
        // The bytes of the frames written so far: a block's page is resident once written.
        std::size_t bytesWritten() const { return size_ * sizeof(Frame); }

    private:
        static constexpr std::size_t kBlock = std::size_t{1} << 16;
        std::vector<Frame*> blocks_;
        std::size_t size_ = 0;
    };

    // One of the slowest frames: its time and what took the most of it.
    struct SlowFrame {
        float seconds = 0.0f;
        float runSeconds = 0.0f;
        long frame = 0;
        int objectsCreated = 0;
        std::array<FrameProbe::Entry, 8> top{};
        std::size_t topCount = 0;
    };
    static constexpr std::size_t kSlowFrames = 10;

private:
    void KeepIfSlow(double cpuSeconds, double runSeconds);

    bool enabled_;
    Engine* watched_ = nullptr;
    FrameProbe probe_;
    std::array<SlowFrame, kSlowFrames> slowest_{}; // slowest first, `slowCount_` of them
    std::size_t slowCount_ = 0;
    // Settled frames that switched scenes (a loading frame behind the transition), and
    // the worst settled frame apart from them.
    int sceneSwitches_ = 0;
    double settledWorstPlaying_ = 0.0;
    FrameList frames_;
    FrameList shownIntervals_;
    Clock::time_point firstFrameEnd_{};
    std::size_t dayStart_ = 0; // first frame of the day being played
};

// The CPU time this thread has used, in seconds: a frame measured by it does not count
// the time the system gave the core to other programs (a busy machine preempts a frame
// for a few milliseconds now and then, which a wall clock would call the frame's).
double ThreadCpuSeconds();
// Peak resident memory of this process so far (VmHWM), in kB; 0 where unknown.
long PeakResidentKilobytes();
// Resident memory of this process now (VmRSS), in kB; 0 where unknown.
long ResidentKilobytes();

} // namespace bd
