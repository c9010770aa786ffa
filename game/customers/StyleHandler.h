#pragma once
#include <array>
#include <memory>

#include "game/customers/Style.h"
#include "platform/engine/Component.h"

namespace bd {

class Material;
class RemoveBeard;

// A head and the style it asks for: the six styles in their fixed order and the
// chosen number. Walking customers, the chair models and the reference model each
// carry one, and index n means the same style on all three. The day controller, the
// seats and the working area write `selectedStyle`; every operation acts on that style.
class StyleHandler : public Component {
public:
    static constexpr int kStyleCount = 6;

    int selectedStyle = 0;
    std::array<Style, kStyleCount> AllStyles;

    Style& selected();
    const Style& selected() const;

    void InitilizeStyle() { selected().initilizeStyle(); }
    void resetAfterCutting() { selected().resetAfterCutting(); }
    // The grooming job's percentage while this head is the one at work, else 0.
    float getPercentage() const;
    // Gives the activatable on this object, if any, the style's text.
    void setMyInteactableString();

    bool returnPaintState() const { return selected().isColoringHair; }
    void SetPaintMaterialStarting(std::shared_ptr<Material> m) { selected().StartingcolorHair = std::move(m); }
    void SetPaintMaterialRequired(std::shared_ptr<Material> m) { selected().RequiredcolorHair = std::move(m); }
    const std::shared_ptr<Material>& returnBeforePaintMaterial() const { return selected().StartingcolorHair; }
    const std::shared_ptr<Material>& returnAfterPaintMaterial() const { return selected().RequiredcolorHair; }

    bool returnMaskState() const { return selected().isFaceMask; }
    void setMaskValue(int value) { selected().faceMaskRequired = value; }
    int returnMaskValue() const { return selected().faceMaskRequired; }
    // Colours the reference's mask in colour `mask` (0..3) on a face-mask style.
    void changeReferenceMaskColor(int mask);

    int returnToolValue() const { return selected().machineValue; }
};

} // namespace bd
