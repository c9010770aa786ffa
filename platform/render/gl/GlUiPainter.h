#pragma once
#include <vector>

#include "platform/ui/UIDrawList.h"

namespace bd {

class GlUiBatch;

// Draws the scene's canvases: each Image as a rounded rectangle in its colour (a
// Filled image shows its share: horizontal and vertical bars clip, radial ones sweep),
// each Text with the real font. Colours arrive already tinted by buttons and faded by
// canvas groups; a pressed button also sinks a little so a tap is felt. Sizes scale
// with the canvas from the 1280 x 720 reference. Called by the window after the 3D pass.
class GlUiPainter {
public:
    void Paint(GlUiBatch& batch);

private:
    std::vector<UIDrawItem> items_;
};

} // namespace bd
