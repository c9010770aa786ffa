#include "platform/audio/AudioClip.h"

#include <stdexcept>

namespace bd {

AudioClip::AudioClip(std::string name, int frequency, std::vector<float> samples)
    : name_(std::move(name)), frequency_(frequency), samples_(std::move(samples))
{
    if (name_.empty()) {
        throw std::invalid_argument("AudioClip: the name is empty; give every clip the name callers look it up by");
    }
    if (frequency_ <= 0) {
        throw std::invalid_argument("AudioClip '" + name_ + "': frequency " + std::to_string(frequency_) +
                                    " is not a positive sample rate (use 48000)");
    }
}

} // namespace bd
