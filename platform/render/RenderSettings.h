#pragma once
#include "platform/math/Color.h"

namespace bd {

// Scene-wide lighting and raster state that game code sets: the ambient colour, how
// many per-pixel lights draw (0: lit surfaces get only diffuse and ambient, as for a
// cheap reflection pass), the winding flip a mirror's reflection camera needs, and the
// light's shadows.
class RenderSettings {
public:
    static inline Color ambientLight = Color(0.32f, 0.34f, 0.40f);
    static inline int pixelLightCount = 1;
    // Front faces become counter-clockwise: set around rendering a mirrored view.
    static inline bool invertCulling = false;
    // The main light's shadow map (windowed build); strength 1 leaves only ambient light in shadow.
    static inline bool shadows = true;
    static inline float shadowStrength = 0.8f;
};

} // namespace bd
