#pragma once
#include <algorithm>
#include <cmath>

namespace bd::synth {

// A trapezoidal state-variable filter: low, band and high outputs at once, stable
// while its cutoff moves every few samples. Used for swept noise (whooshes,
// brush strokes) and moving formants (the ambience's murmur).
class StateVariableFilter {
public:
    struct Output {
        float low, band, high;
    };

    void SetCutoff(float hz, float q, int rate)
    {
        float limited = std::clamp(hz, 10.0f, 0.45f * static_cast<float>(rate));
        g_ = std::tan(3.14159265f * limited / static_cast<float>(rate));
        k_ = 1.0f / std::max(q, 0.05f);
        a1_ = 1.0f / (1.0f + g_ * (g_ + k_));
    }

    Output Process(float x)
    {
        float v3 = x - ic2_;
        float v1 = a1_ * ic1_ + g_ * a1_ * v3;
        float v2 = ic2_ + g_ * v1;
        ic1_ = 2.0f * v1 - ic1_;
        ic2_ = 2.0f * v2 - ic2_;
        return {v2, v1, x - k_ * v1 - v2};
    }

private:
    float g_ = 0.1f, k_ = 1.4f, a1_ = 1.0f;
    float ic1_ = 0.0f, ic2_ = 0.0f;
};

} // namespace bd::synth
