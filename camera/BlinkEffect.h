#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace bd {

class SkinnedMeshRenderer;

// Makes a model blink: on an object with a skinned mesh whose blend shape 0 closes the
// eyes, it flips that shape between open (0) and closed (100) after random waits of 0 to
// 1 s of game time, for as long as it is enabled. Scenes put it on the eyes of the
// customer, chair and reference models; nothing calls it. One blink routine runs per
// component: disabling stops it, enabling starts a fresh one.
class BlinkEffect final : public Component {
public:
    static constexpr int kBlinkShape = 0;
    static constexpr float kOpen = 0.0f;
    static constexpr float kClosed = 100.0f;
    static constexpr float kLongestPhase = 1.0f; // seconds an open or closed phase may last

    void OnEnable() override;
    void OnDisable() override;

private:
    Routine Blink(SkinnedMeshRenderer& eyes);

    RoutineId blinking_;
};

} // namespace bd
