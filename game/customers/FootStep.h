#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace bd {

class GameObject;

// A looping trail of footprint markers on the floor, a visual guide along a path the
// player should walk: the markers light up one after another and, once the last one
// has shown for a moment, all go out and the trail starts again. Owns nothing; the
// scene builder places the markers (hidden) and sets the pace. Nobody calls it.
class FootStep final : public Component {
public:
    // How long the whole trail stays lit before it is cleared.
    static constexpr float kLitPause = 0.1f;

    // Pause before each marker lights, in seconds of game time.
    float delayTime = 0.4f;
    // The markers in walking order.
    std::vector<GameObject*> FootStepList;
    // The next marker to light.
    int counter = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    Routine Trail();
};

} // namespace bd
