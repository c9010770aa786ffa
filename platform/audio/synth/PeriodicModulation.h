#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/audio/synth/NoiseGenerator.h"
#include "platform/audio/synth/FastSine.h"

namespace bd::synth {

// A smooth random level that repeats exactly once per loop: random knots spaced
// evenly around the loop, joined by cosine interpolation that wraps from the last
// knot to the first. Gives loops a living flutter without a seam.
class PeriodicModulation {
public:
    PeriodicModulation(NoiseGenerator& noise, std::size_t knots, float low, float high)
    {
        knots_.reserve(knots);
        for (std::size_t i = 0; i < knots; ++i) {
            knots_.push_back(noise.Range(low, high));
        }
    }

    // Level at `position` in [0, 1] of the loop.
    float At(float position) const
    {
        float scaled = std::clamp(position, 0.0f, 1.0f) * static_cast<float>(knots_.size());
        auto whole = static_cast<std::size_t>(scaled);
        float t = scaled - static_cast<float>(whole);
        std::size_t index = whole % knots_.size();
        float smooth = 0.5f - 0.5f * FastSine::Cos(0.5f * t);
        float a = knots_[index];
        float b = knots_[(index + 1) % knots_.size()];
        return a + (b - a) * smooth;
    }

private:
    std::vector<float> knots_;
};

} // namespace bd::synth
