#pragma once
#include "platform/engine/Component.h"
#include "platform/math/Vector3.h"

namespace bd {

// The razor's edge wiping lather: each frame, after the drag has moved the razor's face
// contact (on which it sits), it clears the lather on show along the way the contact
// went since the last frame, so a stroke leaves a clean track. A jump (the contact set
// down on the face, or sent back to its rest) wipes only where it lands.
class RazorWipe final : public Component {
public:
    // The edge's reach on the skin round the contact: a little short of the reach at which
    // it cuts a piece (0.024 m to the piece's middle), so no uncut tuft's root shows in the track.
    float radius = 0.015f;
    float longestStep = 0.04f; // a move further than this in one frame is a jump

    void OnEnable() override;
    void LateUpdate() override;

private:
    Vector3 last_{};
    bool hasLast_ = false;
};

} // namespace bd
