/*
 * Measures what the frames of a run cost and prints the figures for each day and for the whole
 * run. AddFrame takes every frame's CPU time into a growing list and, when an engine is watched,
 * reads the probe the engine fills, to tell scene switches apart and to keep the slowest frames
 * with their costliest calls. Print sums up the run, while PrintDay covers the frames since the
 * day printed before. Frame lists and a day's copy are mapped straight from the system, which
 * keeps them out of the heap whose growth is being watched. With profiling off, the recording and
 * printing methods return without doing anything.
 */
#include "app/RunProfile.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

#include <sys/mman.h>
#include <time.h>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>
#include <string_view>

namespace bd {

namespace {
// Set while the program's statics are made, before main: the start of the run.
const RunProfile::Clock::time_point g_processStart = RunProfile::Clock::now();

constexpr double kSettledSeconds = 1.0;

// The run's clock sums frame times (and a frame keeps it as a float), so the frame that
// ends the first second can read a hair past it; it still belongs to the first second.
bool AfterTheFirstSecond(double runSeconds) { return runSeconds > kSettledSeconds + 1e-4; }

double Milliseconds(double seconds) { return seconds * 1000.0; }

// In seconds. `settledWorst` means something only when `settled` is true, that is when a frame
// came after the first second.
struct Spread {
    double median = 0.0;
    double p99 = 0.0;
    double worst = 0.0;
    double settledWorst = 0.0;
    bool settled = false;
};

// `frames` must not be empty.
Spread SpreadOf(const RunProfile::FrameList& frames)
{
    Spread spread;
    std::vector<float> times;
    times.reserve(frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const RunProfile::Frame& frame = frames[i];
        times.push_back(frame.seconds);
        // With the margin, a frame at 1.00005 s still belongs to the first second, one at 1.0002 s
        // does not.
        if (AfterTheFirstSecond(frame.runSeconds)) {
            spread.settledWorst = std::max(spread.settledWorst, static_cast<double>(frame.seconds));
            spread.settled = true;
        }
    }
    // Sorts the copy; the list itself has to stay in frame order, since PrintDay cuts it by
    // position.
    std::sort(times.begin(), times.end());
    // Takes the value at share times count, rounded down: of 50 frames the median is index 25 and
    // the p99 index 49, which is also the worst. The min() keeps the index inside the list.
    const auto at = [&times](double share) {
        return static_cast<double>(
            times[std::min(times.size() - 1, static_cast<std::size_t>(share * static_cast<double>(times.size())))]);
    };
    spread.median = at(0.5);
    spread.p99 = at(0.99);
    spread.worst = static_cast<double>(times.back());
    return spread;
}
// A day's frame times, to find their median: mapped from the system and returned to it
// after. From the heap, a late day's copy (a MB and more) raised the allocator's mapping
// threshold, and the next days' copies stayed in the heap, resident, as growth a soak
// run could not tell from the game's.
class DayTimes {
public:
    // `count` must be above zero, as mmap refuses an empty length; PrintDay returns early when the
    // day has no frames. mmap reports failure as MAP_FAILED, not as null.
    explicit DayTimes(std::size_t count) : count_(count)
    {
        void* mapped = mmap(nullptr, bytes(), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) {
            throw std::bad_alloc();
        }
        times_ = static_cast<float*>(mapped);
    }
    // The destructor unmaps the memory, so a copy would unmap it a second time.
    DayTimes(const DayTimes&) = delete;
    DayTimes& operator=(const DayTimes&) = delete;
    ~DayTimes() { munmap(times_, bytes()); }

    std::size_t size() const { return count_; }
    float* begin() { return times_; }
    float* end() { return times_ + count_; }
    float& operator[](std::size_t i) { return times_[i]; }

private:
    std::size_t bytes() const { return count_ * sizeof(float); }

    std::size_t count_;
    float* times_ = nullptr;
};

} // namespace

RunProfile::FrameList::~FrameList()
{
    // The length has to be the one Add mapped, so both use the same kBlock.
    for (Frame* block : blocks_) {
        munmap(block, kBlock * sizeof(Frame));
    }
}

void RunProfile::FrameList::Add(Frame frame)
{
    // True when the last block is full, and also at the very start, where 0 equals 0 blocks, so
    // the first Add maps the first block. Blocks stay where they are: growing copies no frames,
    // and past kBlock frames the next one lands in slot 0 of a new block.
    if (size_ == blocks_.size() * kBlock) {
        // Left unwritten: only the pages filled so far become resident.
        void* block = mmap(nullptr, kBlock * sizeof(Frame), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED) {
            throw std::bad_alloc();
        }
        blocks_.push_back(static_cast<Frame*>(block));
    }
    blocks_.back()[size_ % kBlock] = frame;
    ++size_;
}

RunProfile::RunProfile(bool enabled) : enabled_(enabled) {}

RunProfile::~RunProfile()
{
    // The engine holds a pointer to a member of this object, so it has to be taken back, but only
    // while it is still ours: another probe may have replaced it. The engine must outlive the
    // profile.
    if (watched_ != nullptr && watched_->frameProbe() == &probe_) {
        watched_->SetFrameProbe(nullptr);
    }
}

void RunProfile::Watch(Engine& engine)
{
    if (enabled_) {
        watched_ = &engine;
        // Only the first character counts, so "1" switches it on and "0" or an unset variable
        // leaves it off.
        const char* eachCall = std::getenv("BD_PROFILE_EACH_CALL");
        probe_.eachCall = eachCall != nullptr && eachCall[0] == '1';
        probe_.BeginFrame();
        engine.SetFrameProbe(&probe_);
    }
}

void RunProfile::AddFrame(double cpuSeconds, double runSeconds)
{
    if (!enabled_) {
        return;
    }
    // Tested before the frame is added, as the list is empty only for the first one.
    if (frames_.empty()) {
        firstFrameEnd_ = Clock::now();
    }
    frames_.Add({static_cast<float>(cpuSeconds), static_cast<float>(runSeconds)});
    if (watched_ != nullptr) {
        if (AfterTheFirstSecond(runSeconds)) {
            // The engine's own entry for a scene load, which has no component type, marks a frame
            // as a switch. Such frames are counted and left out of the worst playing time, so one
            // slow load does not hide a slow frame of play.
            const bool switched = std::any_of(probe_.begin(), probe_.end(), [](const FrameProbe::Entry& e) {
                return e.type == nullptr && e.what != nullptr && std::string_view(e.what) == "scene load";
            });
            if (switched) {
                ++sceneSwitches_;
            } else {
                settledWorstPlaying_ = std::max(settledWorstPlaying_, cpuSeconds);
            }
        }
        // Reads the probe's entries, so it has to run before BeginFrame opens the next frame.
        KeepIfSlow(cpuSeconds, runSeconds);
        probe_.BeginFrame();
    }
}

void RunProfile::KeepIfSlow(double cpuSeconds, double runSeconds)
{
    if (!AfterTheFirstSecond(runSeconds)) {
        return;
    }
    // `slowest_` is sorted with the slowest first. The new frame walks up from the end past each
    // faster one; on a tie the earlier frame stays ahead. Ending at kSlowFrames means that the
    // list is full and this frame is no slower than the last.
    std::size_t at = slowCount_;
    while (at > 0 && slowest_[at - 1].seconds < static_cast<float>(cpuSeconds)) {
        --at;
    }
    if (at >= kSlowFrames) {
        return;
    }
    // Shifts the faster frames down by one, and a full list loses its last. With room for three, 8
    // ms arriving at 9, 7, 5 goes to slot 1 and leaves 9, 8, 7.
    for (std::size_t i = std::min(slowCount_, kSlowFrames - 1); i > at; --i) {
        slowest_[i] = slowest_[i - 1];
    }
    slowCount_ = std::min(slowCount_ + 1, kSlowFrames);
    SlowFrame& slow = slowest_[at];
    slow.seconds = static_cast<float>(cpuSeconds);
    slow.runSeconds = static_cast<float>(runSeconds);
    slow.frame = static_cast<long>(Time::frameCount());
    slow.objectsCreated = probe_.objectsCreated;
    // The slot still holds the entries of the frame that was there before.
    slow.topCount = 0;
    for (const FrameProbe::Entry& entry : probe_) {
        // The same insertion again, now over the probe's entries by time. An entry is copied with
        // its pointers to names, which Print reads later, so these must stay valid until then.
        std::size_t place = slow.topCount;
        while (place > 0 && slow.top[place - 1].seconds < entry.seconds) {
            --place;
        }
        if (place >= slow.top.size()) {
            continue;
        }
        for (std::size_t i = std::min(slow.topCount, slow.top.size() - 1); i > place; --i) {
            slow.top[i] = slow.top[i - 1];
        }
        slow.topCount = std::min(slow.topCount + 1, slow.top.size());
        slow.top[place] = entry;
    }
}

// Kept in a list of its own: this is the time between shown frames, not CPU time, and Print gives
// it a separate line.
void RunProfile::AddShownInterval(double seconds, double runSeconds)
{
    if (enabled_) {
        shownIntervals_.Add({static_cast<float>(seconds), static_cast<float>(runSeconds)});
    }
}

void RunProfile::Print(std::FILE* out) const
{
    if (!enabled_) {
        return;
    }
    if (!frames_.empty()) {
        const Spread cpu = SpreadOf(frames_);
        std::fprintf(out, "profile: %zu frames, CPU per frame %.4f ms median, %.4f ms p99, %.3f ms worst", frames_.size(),
                     Milliseconds(cpu.median), Milliseconds(cpu.p99), Milliseconds(cpu.worst));
        if (cpu.settled) {
            std::fprintf(out, ", %.3f ms worst after the first second", Milliseconds(cpu.settledWorst));
        }
        std::fprintf(out, "\n");
        // Without a watched engine nothing tells a scene switch from play, so the line is left
        // out.
        if (cpu.settled && watched_ != nullptr) {
            std::fprintf(out, "profile: %.3f ms worst after the first second apart from %d scene switch%s\n",
                         Milliseconds(settledWorstPlaying_), sceneSwitches_, sceneSwitches_ == 1 ? "" : "es");
        }
        if (!shownIntervals_.empty()) {
            const Spread shown = SpreadOf(shownIntervals_);
            std::fprintf(out, "profile: frame time %.3f ms median, %.3f ms p99, %.3f ms worst", Milliseconds(shown.median),
                         Milliseconds(shown.p99), Milliseconds(shown.worst));
            if (shown.settled) {
                std::fprintf(out, ", %.3f ms worst after the first second", Milliseconds(shown.settledWorst));
            }
            std::fprintf(out, "\n");
        }
        for (std::size_t i = 0; i < slowCount_; ++i) {
            const SlowFrame& slow = slowest_[i];
            std::fprintf(out, "profile: slow frame %zu: %.3f ms at %.2f s (frame %ld), %d objects made; the most (inclusive):",
                         i + 1, Milliseconds(slow.seconds), static_cast<double>(slow.runSeconds), slow.frame,
                         slow.objectsCreated);
            for (std::size_t t = 0; t < slow.topCount; ++t) {
                const FrameProbe::Entry& entry = slow.top[t];
                std::string name = entry.what != nullptr ? entry.what : "?";
                if (entry.type != nullptr) {
                    int status = 0;
                    // The demangled name is allocated with malloc and has to be freed here. On
                    // failure the raw type name is printed, and free() accepts the null pointer.
                    char* plain = abi::__cxa_demangle(entry.type->name(), nullptr, nullptr, &status);
                    name += std::string(" ") + (status == 0 && plain != nullptr ? plain : entry.type->name());
                    std::free(plain);
                }
                if (entry.hookName != nullptr) {
                    name += std::string(" ") + entry.hookName;
                }
                std::fprintf(out, "%s %s %.3f ms (x%d)", t == 0 ? "" : ",", name.c_str(), Milliseconds(entry.seconds),
                             entry.calls);
            }
            std::fprintf(out, "\n");
        }
        // Inside the test for frames, because firstFrameEnd_ is set only by the first AddFrame.
        std::fprintf(out, "profile: start to first frame %.1f ms\n",
                     Milliseconds(std::chrono::duration<double>(firstFrameEnd_ - g_processStart).count()));
    }
    std::fprintf(out, "profile: peak resident memory %.1f MB\n", static_cast<double>(PeakResidentKilobytes()) / 1024.0);
}

void RunProfile::PrintDay(std::FILE* out, int day)
{
    // dayStart_ is the index of the first frame not yet reported, so a day without new frames
    // prints nothing.
    if (!enabled_ || dayStart_ >= frames_.size()) {
        return;
    }
    // Read before the day's copy of its frame times exists: a late day's copy is over a MB.
    const long resident = ResidentKilobytes();
    DayTimes cpu(frames_.size() - dayStart_);
    for (std::size_t i = dayStart_; i < frames_.size(); ++i) {
        cpu[i - dayStart_] = frames_[i].seconds;
    }
    // Moved on once the copy is made, so the next day begins with the frame after this one's last.
    dayStart_ = frames_.size();
    // Finds the median without a full sort, and reorders only the copy. An even count takes the
    // upper middle, index 2 of 4 frames, the same choice as in SpreadOf.
    float* middle = cpu.begin() + cpu.size() / 2;
    std::nth_element(cpu.begin(), middle, cpu.end());
    const float worst = *std::max_element(cpu.begin(), cpu.end());
    // The profile's own frame list grows with the run; it is named so a reader can take it off.
    std::fprintf(out,
                 "profile: day %d: %zu frames, CPU per frame %.4f ms median, %.3f ms worst, resident memory %.2f MB "
                 "(%.2f MB of it the profile's frame list)\n",
                 day, cpu.size(), Milliseconds(static_cast<double>(*middle)), Milliseconds(static_cast<double>(worst)),
                 static_cast<double>(resident) / 1024.0, static_cast<double>(frames_.bytesWritten()) / (1024.0 * 1024.0));
    // Lets a reader of a log or pipe see the day while the run goes on.
    std::fflush(out);
}

namespace {
// Reads a field such as "VmRSS:   5120 kB": the colon in the prefix keeps longer field names from
// matching, and stol skips the blanks and stops before the unit, giving 5120. Returns 0 when the
// file cannot be opened or has no such field.
long StatusKilobytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0) {
            return std::stol(line.substr(prefix.size()));
        }
    }
    return 0;
}
} // namespace

// Counts only the calling thread, so a cost is the difference of two readings taken on the same
// thread. A failed reading gives 0.0.
double ThreadCpuSeconds()
{
    timespec now{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0) {
        return 0.0;
    }
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The highest value so far, which never falls; the day lines use the current one below, so that
// memory given back shows.
long PeakResidentKilobytes() { return StatusKilobytes("VmHWM"); }

long ResidentKilobytes() { return StatusKilobytes("VmRSS"); }

} // namespace bd
