#pragma once
#include <algorithm>
#include <cmath>

namespace bd {

// Scalar helpers with the game's conventions: angles in degrees at the API,
// rounding of halves to the even neighbour (what cash rounding relies on).
struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;

    static constexpr float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float MoveTowards(float current, float target, float maxDelta)
    {
        if (std::fabs(target - current) <= maxDelta) {
            return target;
        }
        return current + (target > current ? maxDelta : -maxDelta);
    }
    static float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
    static float DeltaAngle(float current, float target)
    {
        float delta = Repeat(target - current, 360.0f);
        return delta > 180.0f ? delta - 360.0f : delta;
    }

    // Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
    // Written out instead of nearbyint so it does not depend on the FPU rounding mode.
    static float Round(float value)
    {
        const float floor = std::floor(value);
        const float fraction = value - floor;
        if (fraction > 0.5f) {
            return floor + 1.0f;
        }
        if (fraction < 0.5f) {
            return floor;
        }
        return std::fmod(floor, 2.0f) == 0.0f ? floor : floor + 1.0f;
    }
    static int RoundToInt(float value) { return static_cast<int>(Round(value)); }

    // Critically damped approach of `target`, the step animators use for damped parameters.
    // `velocity` is carried between calls by the caller.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                            float maxSpeed = INFINITY)
    {
        smoothTime = std::max(0.0001f, smoothTime);
        const float omega = 2.0f / smoothTime;
        const float x = omega * deltaTime;
        const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
        float change = current - target;
        const float originalTarget = target;
        const float maxChange = maxSpeed * smoothTime;
        change = Clamp(change, -maxChange, maxChange);
        target = current - change;
        const float temp = (velocity + omega * change) * deltaTime;
        velocity = (velocity - omega * temp) * decay;
        float output = target + (change + temp) * decay;
        // Never overshoot the original target.
        if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
            output = originalTarget;
            velocity = deltaTime > 0.0f ? (output - originalTarget) / deltaTime : 0.0f;
        }
        return output;
    }
};

} // namespace bd
