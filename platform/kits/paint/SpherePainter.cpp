/*
 * Stamps one world-space sphere at the component's position onto each enabled surface, on demand
 * or from Update(), converting the colour once and summing the changed-texel counts.
 */
#include "platform/kits/paint/SpherePainter.h"

#include "platform/engine/GameObject.h"
#include "platform/kits/paint/PaintableSurface.h"

namespace bd {

int SpherePainter::Paint()
{
    const Vector3 center = transform().position();
    const Rgba8 paint = Rgba8::From(color);
    int changed = 0;
    for (PaintableSurface* surface : PaintableSurface::enabledSurfaces()) {
        changed += surface->PaintSphere(center, radius, paint);
    }
    return changed;
}

void SpherePainter::Update()
{
    if (paintEveryFrame) {
        Paint();
    }
}

} // namespace bd
