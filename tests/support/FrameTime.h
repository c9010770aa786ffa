#pragma once
#include "platform/engine/Engine.h"

namespace bd::test {

// The frame time every test steps with unless it is about frame times: the headless
// default, so tests see the frames a headless run sees.
inline constexpr float kFrame = 1.0f / 60.0f;

inline void StepFrames(Engine& engine, int frames, float dt = kFrame)
{
    for (int i = 0; i < frames; ++i) {
        engine.Step(dt);
    }
}

} // namespace bd::test
