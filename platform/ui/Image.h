#pragma once
#include <string>

#include "platform/ui/Graphic.h"

namespace bd {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A coloured rectangle or sprite. As a Filled image it shows only the fillAmount
// share of itself (a progress bar or a radial timer): Horizontal from the left
// (fillOrigin 0) or right (1), Vertical from the bottom (0) or top (1), Radial360
// from the top, clockwise unless told otherwise. cornerRadius, in reference units,
// asks the renderer for rounded corners. Sprites are named, resolved by the renderer.
class Image : public Graphic {
public:
    std::string sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float cornerRadius = 0.0f;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; NaN counts as 0.
    void setFillAmount(float amount);

private:
    float fillAmount_ = 1.0f;
};

} // namespace bd
