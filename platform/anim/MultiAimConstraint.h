#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace bd {

class Transform;

// Turns one bone (a customer's head) towards the weighted average of its sources after
// the animator has posed it: the engine calls LateUpdate after the animation step. The
// turn is capped at `maxAngle` degrees away from the animated aim, and blended in by
// `weight` (0 leaves the animated pose, 1 aims fully). The game ramps `weight`; the
// sources and their weights are set by the scene and by the payment step.
class MultiAimConstraint final : public Component {
public:
    struct Source {
        Transform* transform = nullptr;
        float weight = 1.0f; // 0..1
    };

    Transform* constrainedObject = nullptr;
    Vector3 aimAxis{0.0f, 0.0f, 1.0f}; // the bone's local axis that should point at the target
    float maxAngle = 70.0f;            // degrees from the animated aim
    std::vector<Source> sources;

    float weight() const { return weight_; }
    void setWeight(float weight);
    int sourceCount() const { return static_cast<int>(sources.size()); }
    // Out-of-range indices are ignored; weights are held within 0..1.
    void SetSourceWeight(int index, float weight);
    float GetSourceWeight(int index) const;

    void LateUpdate() override;

private:
    float weight_ = 1.0f;
    // The bone's own rotation before our turn, kept for frames when no animator poses it
    // (headless), so the turn never piles up on last frame's result.
    Quaternion animatedLocal_;
    Quaternion writtenLocal_;
    bool wrote_ = false;
};

} // namespace bd
