#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace bd {

class Scene;

// One customer's visit for screenshots, on a fixed timeline (seconds of game time): a
// customer the day makes, asking for `style`, sits on the sofa and is looked at (its
// request under the crosshair, 3.5 s); picked, it takes the first chair and the work
// starts with the reference open (5.5 s); the reference closes and the style's tool has
// done part of the work (8 s); the rest is done, the customer sent on without an ad and
// watched walking to the register with the result (11 s). Only the visit preview scenes
// carry it; nothing is stored.
class VisitPreview final : public Component {
public:
    int style = 0;

    void Start() override;

private:
    Routine Visit();
};

// The visit preview of style `style` (0..5).
void BuildShopVisitScene(Scene& scene, int style);

} // namespace bd
