/*
 * Answers for the one style a head has chosen. Everything here but the percentage goes through
 * selected(), which turns a bad style number into style 0, so callers get a usable reference every
 * time.
 */
#include "game/customers/StyleHandler.h"

#include <iterator>
#include <string>
#include <utility>

#include "game/grooming/GroomingColors.h"
#include "game/grooming/WorkingAreaController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/kits/firstperson/Activatable.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace bd {

// This overload runs only on a non-const handler, so the cast just takes off the const added to
// reach the shared range check.
Style& StyleHandler::selected() { return const_cast<Style&>(std::as_const(*this).selected()); }

const Style& StyleHandler::selected() const
{
    if (selectedStyle < 0 || selectedStyle >= kStyleCount) {
        Debug::LogError("StyleHandler on " + gameObject().name() + ": selectedStyle " + std::to_string(selectedStyle) +
                        " is not a style number (0 to 5); style 0 is used");
        return AllStyles[0];
    }
    return AllStyles[static_cast<std::size_t>(selectedStyle)];
}

float StyleHandler::getPercentage() const
{
    const WorkingAreaController* area = WorkingAreaController::instance;
    // Compares addresses, not style numbers: another head wearing the same style still reads 0.
    return area != nullptr && area->SeatedStyle() == this ? area->grooming.percentage() : 0.0f;
}

void StyleHandler::setMyInteactableString()
{
    if (auto* activatable = gameObject().GetComponent<Activatable>()) {
        activatable->interactionText = selected().intrectableString;
    }
}

void StyleHandler::changeReferenceMaskColor(int mask)
{
    const Style& style = selected();
    // Checked before kMask is indexed; a bad colour number or a style without a mask changes
    // nothing.
    if (!style.isFaceMask || style.FaceMask == nullptr || mask < 0 || mask >= GroomingColors::kMaskCount) {
        return;
    }
    if (auto* renderer = style.FaceMask->GetComponent<Renderer>(); renderer != nullptr && renderer->material() != nullptr) {
        renderer->material()->setColor(GroomingColors::kMask[static_cast<std::size_t>(mask)]);
    }
}

} // namespace bd
