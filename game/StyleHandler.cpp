/*
 * Looks up a customer's current style in its own table and applies two things from it: the text
 * the player reads and the colour of the reference mask. Both go through selected(), so a style
 * number outside the table is logged and style 0 is used instead of reading past the array.
 */
#include "game/StyleHandler.h"

#include <iterator>
#include <string>
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/kits/firstperson/Activatable.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace bd {
namespace {

// The mask colours by index: black, yellow, blue, green.
constexpr Color kMaskColors[] = {
    {0.0f, 0.0f, 0.0f, 1.0f},
    {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f},
    {0.0f, 0.0f, 1.0f, 1.0f},
    {0.0f, 1.0f, 0.0f, 1.0f},
};

} // namespace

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

void StyleHandler::setMyInteactableString()
{
    if (auto* activatable = gameObject().GetComponent<Activatable>()) {
        activatable->interactionText = selected().intrectableString;
    }
}

// Does nothing for a style without a mask. Mask numbers 0 to 3 index the colours above, so 4 or -1
// leaves the mask as it was.
void StyleHandler::changeReferenceMaskColor(int mask)
{
    const Style& style = selected();
    if (!style.isFaceMask || style.FaceMask == nullptr || mask < 0 || mask >= static_cast<int>(std::size(kMaskColors))) {
        return;
    }
    if (auto* renderer = style.FaceMask->GetComponent<Renderer>(); renderer != nullptr && renderer->material() != nullptr) {
        renderer->material()->setColor(kMaskColors[mask]);
    }
}

} // namespace bd
