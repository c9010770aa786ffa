#pragma once
#include "platform/engine/Component.h"
#include "platform/math/Vector3.h"

namespace bd {

// Bobs its object up and down about where it was placed and turns it slowly, so a
// guide marker catches the eye. Decoration only: nothing reads it.
class GuideBob final : public Component {
public:
    float height = 0.12f;         // metres above and below the resting place
    float cyclesPerSecond = 0.8f;
    float degreesPerSecond = 0.0f;

    void Start() override;
    void Update() override;

private:
    Vector3 rest_{};
    float phase_ = 0.0f;
};

} // namespace bd
