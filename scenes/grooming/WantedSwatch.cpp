/*
 * Works out each frame which colour the seated customer wants, as an index into the mask or paint
 * colours, and shows it as a chip with one stripe more than the index. Without a working area, a
 * seated style or a known colour the index is -1, and the swatch is faded out with its chip and
 * stripes left as they were.
 */
#include "scenes/grooming/WantedSwatch.h"

#include <algorithm>

#include "game/customers/Style.h"
#include "game/customers/StyleHandler.h"
#include "game/grooming/GroomingColors.h"
#include "game/grooming/WorkingAreaController.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace bd {

void WantedSwatch::LateUpdate()
{
    const StyleHandler* seated = area != nullptr && area->isWorking ? area->SeatedStyle() : nullptr;
    int index = -1;
    Color colour;
    if (seated != nullptr && seated->selected().isFaceMask) {
        index = seated->returnMaskValue();
        if (index >= 0 && index < GroomingColors::kMaskCount) {
            colour = GroomingColors::kMask[static_cast<std::size_t>(index)];
        } else {
            index = -1;
        }
    } else if (seated != nullptr && seated->selected().isColoringHair) {
        const auto& paints = area->otherAfterpaintColor;
        const auto at = std::find(paints.begin(), paints.end(), seated->returnAfterPaintMaterial());
        // A paint is recognised by being the same material as one in the area's list, and its
        // position there is the index.
        index = at != paints.end() ? static_cast<int>(at - paints.begin()) : -1;
        if (index >= 0 && index < GroomingColors::kPaintCount) {
            colour = GroomingColors::kPaint[static_cast<std::size_t>(index)];
        } else {
            index = -1;
        }
    }
    SetAlpha(fade, index >= 0 ? 1.0f : 0.0f);
    if (index < 0) {
        return;
    }
    if (chip != nullptr) {
        chip->color = colour;
    }
    for (int i = 0; i < kMostStripes; ++i) {
        // Index 1 shows stripes 0 and 1. SetActive is called only where the state changes.
        if (stripes[i] != nullptr && stripes[i]->activeSelf() != (i <= index)) {
            stripes[i]->SetActive(i <= index);
        }
    }
}

} // namespace bd
