/*
 * Swaps a chair model in for a customer, or sets it up as the reference look, and hides it again.
 * Both ways of showing it activate the object, pick the legs through ShowLegs and then fill the
 * StyleHandler on the same object before initialising it.
 */
#include "game/SeatHandling.h"

#include <string>

#include "game/StyleHandler.h"
#include "game/WorkingAreaController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/kits/paint/PaintableSurface.h"

namespace bd {
namespace {

// An index into thicklegs, so a reference model needs at least two entries there.
constexpr int kReferenceLegs = 1;

} // namespace

void SeatHandling::SetCharacterOnSeat(GameObject* tempCharacter, int character, int leg)
{
    selectCharacter = tempCharacter;
    characterValue = character;
    LegSelected = leg;
    gameObject().SetActive(true);
    ShowLegs(LegSelected);

    StyleHandler* mine = GetComponent<StyleHandler>();
    const StyleHandler* theirs = tempCharacter != nullptr ? tempCharacter->GetComponent<StyleHandler>() : nullptr;
    // The body and legs are already showing by now; without both handlers only the style is left
    // as it was.
    if (mine == nullptr || theirs == nullptr) {
        Debug::LogError("SeatHandling on " + gameObject().name() +
                        ": the chair model and the customer each need a StyleHandler to carry the style over");
        return;
    }
    mine->selectedStyle = theirs->selectedStyle;
    mine->SetPaintMaterialStarting(theirs->returnBeforePaintMaterial());
    mine->SetPaintMaterialRequired(theirs->returnAfterPaintMaterial());
    mine->setMaskValue(theirs->returnMaskValue());
    // Comes last so that the style is initialised with the customer's choice, materials and mask
    // value, not the previous ones.
    mine->InitilizeStyle();
}

void SeatHandling::DeactiveChair()
{
    gameObject().SetActive(false);
    if (ThickCharacter != nullptr) {
        ThickCharacter->SetActive(false);
    }
    StyleHandler* style = GetComponent<StyleHandler>();
    const WorkingAreaController* area = WorkingAreaController::instance;
    if (style != nullptr && style->returnPaintState() && area != nullptr && !area->otherBeforepaintColor.empty()) {
        style->SetPaintMaterialStarting(area->otherBeforepaintColor.front());
    }
    for (GameObject* legs : thicklegs) {
        legs->SetActive(false);
    }
}

// Leaves selectedStyle alone, so the style to show must already be set on the StyleHandler.
void SeatHandling::SetReferenceCharacter(std::shared_ptr<Material> m)
{
    characterValue = 0;
    LegSelected = kReferenceLegs;
    gameObject().SetActive(true);
    ShowLegs(kReferenceLegs);
    if (StyleHandler* style = GetComponent<StyleHandler>()) {
        style->SetPaintMaterialRequired(std::move(m));
        style->InitilizeStyle();
    }
}

void SeatHandling::ShowLegs(int index)
{
    // Everything is switched off first so that one pair at most remains; an index outside the list
    // leaves the body without legs. Entries must not be null.
    for (GameObject* legs : thicklegs) {
        legs->SetActive(false);
    }
    if (ThickCharacter != nullptr) {
        ThickCharacter->SetActive(true);
    }
    if (index < 0 || index >= static_cast<int>(thicklegs.size())) {
        Debug::LogError("SeatHandling on " + gameObject().name() + ": no legs model " + std::to_string(index) + " (it has " +
                        std::to_string(thicklegs.size()) + "); give the chair one per LegValue a customer carries");
        return;
    }
    thicklegs[static_cast<std::size_t>(index)]->SetActive(true);
}

// Switches only the painting component, not the mask object, so the mask's visibility is
// unaffected.
void SeatHandling::SetFaceMaskPaintable(bool paintable)
{
    if (FatFaceMask == nullptr) {
        return;
    }
    if (auto* surface = FatFaceMask->GetComponent<PaintableSurface>()) {
        surface->setEnabled(paintable);
    }
}

} // namespace bd
