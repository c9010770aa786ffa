#pragma once
#include "platform/engine/Component.h"

namespace bd {

class DragObjectWithMouse;
class ParticleSystem;
class Transform;

// The splash where the face shower's water meets the face: while the player holds the
// shower on the head, fine drops burst from its contact back towards the camera and fall.
// It drives the ParticleSystem on its own object; the working area's builder sets the
// shower's drag and the close-up camera.
class ShowerSplash final : public Component {
public:
    DragObjectWithMouse* shower = nullptr;
    Transform* camera = nullptr;

    void Update() override;
};

} // namespace bd
