#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/math/Vector2.h"
#include "platform/render/Screen.h"

namespace bd {

// How a canvas maps its reference resolution onto the window.
enum class CanvasScaleMode {
    Shrink,            // min(width / refWidth, height / refHeight): everything stays on screen
    MatchHeight,       // height / refHeight
    MatchWidth,        // width / refWidth
    ConstantPixelSize, // 1
};

// The root of a screen-space user interface: its RectTransform children are laid out
// against the whole screen, with sizes and offsets given in reference units
// (1280 x 720) and multiplied by scaleFactor(). Root canvases draw and take clicks in
// sortingOrder (higher on top). The screen size is shared with Screen and set by the
// window or the headless runner.
class Canvas : public Component {
public:
    int sortingOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::Shrink;
    Vector2 referenceResolution{static_cast<float>(Screen::kReferenceWidth), static_cast<float>(Screen::kReferenceHeight)};

    float scaleFactor() const;
    // No enabled Canvas above it: it owns a screen of its own.
    bool isRootCanvas() const;

    static void SetScreenSize(int width, int height);
    static Vector2 screenSize();
    // Enabled canvases in the order they were enabled (nested ones included).
    static const std::vector<Canvas*>& enabledCanvases() { return enabled_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    static inline std::vector<Canvas*> enabled_{};
};

} // namespace bd
