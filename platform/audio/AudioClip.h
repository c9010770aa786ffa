#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace bd {

// A named mono sound: float samples in [-1, 1] at `frequency()` samples per second.
// Plain immutable data owned by whoever built it (the game's clips live in the
// SoundBank for the whole run); audio sources hold `const AudioClip*`.
class AudioClip {
public:
    // Throws std::invalid_argument when the name is empty or the frequency is not positive.
    AudioClip(std::string name, int frequency, std::vector<float> samples);

    const std::string& name() const { return name_; }
    int frequency() const { return frequency_; }
    int channels() const { return 1; }
    std::span<const float> samples() const { return samples_; }
    std::size_t sampleCount() const { return samples_.size(); }
    // Seconds.
    float length() const { return static_cast<float>(static_cast<double>(samples_.size()) / frequency_); }

private:
    std::string name_;
    int frequency_;
    std::vector<float> samples_;
};

} // namespace bd
