#pragma once
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace bd {

// A named mono sound: float samples in [-1, 1] at `frequency()` samples per second.
// Plain immutable data owned by whoever built it (the game's clips live in the
// SoundBank for the whole run); audio sources hold `const AudioClip*`.
// A clip may also be made from a render function that runs on first use of its
// samples, so a run nobody listens to (headless) never pays for them; its length can
// be given up front, so playback can be timed without the samples.
class AudioClip {
public:
    using Render = std::function<std::vector<float>()>;

    // Throws std::invalid_argument when the name is empty or the frequency is not positive.
    AudioClip(std::string name, int frequency, std::vector<float> samples);
    // Rendered on first use; `plannedSampleCount`, when given, must be what `render` returns.
    AudioClip(std::string name, int frequency, Render render, std::optional<std::size_t> plannedSampleCount);

    const std::string& name() const { return name_; }
    int frequency() const { return frequency_; }
    int channels() const { return 1; }
    // Renders a lazy clip first (on the calling thread, or waits for a render under
    // way); throws what its render function throws. Never call it on the audio thread
    // unless ready().
    std::span<const float> samples() const;
    std::size_t sampleCount() const;
    // The length in samples if it is known without rendering.
    std::optional<std::size_t> knownSampleCount() const;
    // The samples are there (always, for a clip made from samples). Safe from any thread.
    bool ready() const { return lazy_ == nullptr || lazy_->ready.load(std::memory_order_acquire); }
    // Seconds.
    float length() const { return static_cast<float>(static_cast<double>(sampleCount()) / frequency_); }

private:
    struct Lazy {
        Render render;
        std::optional<std::size_t> plannedCount;
        std::once_flag once;
        std::atomic<bool> ready{false};
        std::vector<float> samples;
    };
    std::string name_;
    int frequency_;
    std::vector<float> samples_;
    std::shared_ptr<Lazy> lazy_; // shared by copies: the render runs once for all of them
};

} // namespace bd
