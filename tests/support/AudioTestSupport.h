#pragma once
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"

namespace bd::test {

constexpr int kRate = AudioMixer::kPreferredSampleRate;

// A clip holding `value` in every one of its `count` samples.
inline AudioClip ConstantClip(std::string name, float value, std::size_t count, int rate = kRate)
{
    return AudioClip(std::move(name), rate, std::vector<float>(count, value));
}

// A clip whose sample i is start + i * step: shows order, offsets and interpolation.
inline AudioClip RampClip(std::string name, std::size_t count, float start, float step, int rate = kRate)
{
    std::vector<float> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        samples[i] = start + static_cast<float>(i) * step;
    }
    return AudioClip(std::move(name), rate, std::move(samples));
}

// Mixes `frames` frames and returns the left channel (both channels carry the same mono mix).
inline std::vector<float> MixLeft(AudioMixer& mixer, int frames, int rate = kRate)
{
    std::vector<float> stereo(static_cast<std::size_t>(frames) * AudioMixer::kOutputChannels);
    mixer.Mix(stereo.data(), frames, rate);
    std::vector<float> left(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        left[static_cast<std::size_t>(i)] = stereo[static_cast<std::size_t>(i) * 2];
    }
    return left;
}

} // namespace bd::test
