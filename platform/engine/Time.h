#pragma once
#include <cstdint>

namespace bd {

// The frame clock. The engine advances it once per frame; game code reads it.
// `time` and `deltaTime` are scaled by `timeScale` (0 freezes game time, which holds
// every scaled wait); the unscaled values keep running, for real-time waits and ads.
class Time {
public:
    static float deltaTime() { return deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float time() { return static_cast<float>(time_); }
    static float unscaledTime() { return static_cast<float>(unscaledTime_); }
    static double timeAsDouble() { return time_; }
    static double unscaledTimeAsDouble() { return unscaledTime_; }
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    // 64 bits: a long headless run at a tiny frame time passes 2^31 frames.
    static std::int64_t frameCount() { return frameCount_; }
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float scale) { timeScale_ = scale > 0.0f ? scale : 0.0f; } // NaN stops time too

private:
    friend class Engine;
    static inline float deltaTime_ = 0.0f;
    static inline float unscaledDeltaTime_ = 0.0f;
    static inline double time_ = 0.0;
    static inline double unscaledTime_ = 0.0;
    static inline float fixedDeltaTime_ = 0.02f;
    static inline float timeScale_ = 1.0f;
    static inline std::int64_t frameCount_ = 0;
};

} // namespace bd
