#pragma once
#include "platform/engine/Component.h"
#include "platform/math/Color.h"

namespace bd {

// A round brush: every frame (or when Paint is called) it paints its colour into
// every enabled PaintableSurface wherever the surface lies within `radius` (world
// units, not scaled by the transform) of its object's position. Paint replaces the
// texel's colour; nothing is blended. Put it on the tip of a brush tool.
class SpherePainter final : public Component {
public:
    Color color = Color::black();
    float radius = 0.05f;
    bool paintEveryFrame = true;

    // Paints once now; returns how many texels changed colour.
    int Paint();

    void Update() override;
};

} // namespace bd
