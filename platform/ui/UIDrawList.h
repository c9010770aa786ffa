#pragma once
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Rect.h"

namespace bd {

class Graphic;

// One graphic as it is drawn this frame.
struct UIDrawItem {
    Graphic* graphic = nullptr;
    Rect screenRect{};
    Color color{};       // the graphic's colour times its button tint, alpha times its groups' alpha
    float scale = 1.0f;  // reference units -> pixels here (for font sizes and corner radii)
    bool raycastable = false; // a raycast target under groups that block, with alpha above 0
    int sortingOrder = 0;
};

// The UI in draw order: root canvases by sortingOrder (ties in the order they were
// enabled), each depth first in hierarchy order, so later siblings lie on top. Only
// active objects and enabled components take part. The renderer draws the list back
// to front; hit-testing walks it front to back. Nothing allocates once `out` has grown.
class UIDrawList {
public:
    static void Collect(std::vector<UIDrawItem>& out);
    // The topmost raycastable graphic containing the point (screen pixels), or null.
    static Graphic* Raycast(Vector2 screenPoint);
};

} // namespace bd
