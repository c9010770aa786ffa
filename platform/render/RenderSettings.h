#pragma once
#include "platform/math/Color.h"

namespace bd {

// Scene-wide lighting and raster state that game code sets: the ambient colour, how
// many per-pixel lights draw (0: lit surfaces get only diffuse and ambient, as for a
// cheap reflection pass), and the winding flip a mirror's reflection camera needs.
class RenderSettings {
public:
    static inline Color ambientLight = Color(0.32f, 0.34f, 0.40f);
    static inline int pixelLightCount = 1;
    // Front faces become counter-clockwise: set around rendering a mirrored view.
    static inline bool invertCulling = false;
};

} // namespace bd
