#pragma once
#include <cmath>

namespace bd::synth {

// sin(2*pi*phase) from a short polynomial: branch-free so the oscillators' block
// loops vectorise, error below 1e-6 (-120 dB). Phases up to 4 million cycles in
// magnitude. The inner loop of every renderer; stateless.
struct FastSine {
    // phase minus its nearest whole number, in [-0.5, 0.5]. Adding and removing
    // 1.5 * 2^23 rounds to an integer in the FPU's rounding (nearest): no branch,
    // no library call.
    static float Centered(float phase)
    {
        constexpr float kRound = 12582912.0f;
        return phase - ((phase + kRound) - kRound);
    }

    static float Sin(float phase)
    {
        // sin(2 pi t) = sign(t) * cos(2 pi (|t| - 1/4)), the cosine's series on [-pi/2, pi/2].
        float t = Centered(phase);
        float z = (std::fabs(t) - 0.25f) * 6.28318531f;
        float z2 = z * z;
        float c = 1.0f + z2 * (-1.0f / 2 + z2 * (1.0f / 24 + z2 * (-1.0f / 720 + z2 * (1.0f / 40320 + z2 * (-1.0f / 3628800)))));
        return std::copysign(c, t);
    }

    static float Cos(float phase) { return Sin(phase + 0.25f); }

    // A triangle wave with the same phase convention (1 at phase 0).
    static float Triangle(float phase) { return 1.0f - 4.0f * std::fabs(Centered(phase)); }
};

} // namespace bd::synth
