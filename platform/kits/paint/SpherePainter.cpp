#include "platform/kits/paint/SpherePainter.h"

#include "platform/engine/GameObject.h"
#include "platform/kits/paint/PaintableSurface.h"

namespace bd {

int SpherePainter::Paint()
{
    const Vector3 center = transform().position();
    const Rgba8 paint = Rgba8::From(color);
    int inside = 0;
    for (PaintableSurface* surface : PaintableSurface::enabledSurfaces()) {
        inside += surface->PaintSphere(center, radius, paint);
    }
    return inside;
}

void SpherePainter::Update()
{
    if (paintEveryFrame) {
        Paint();
    }
}

} // namespace bd
