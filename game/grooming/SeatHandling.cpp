/*
 * Dresses a chair model as a particular person. SetCharacterOnSeat picks the body and legs by
 * index, then copies clothes, looks and style from the walking customer; WearLookOf copies the
 * looks from another seat, and SetReferenceCharacter prepares a model from a paint material alone.
 * ShowBody sets ThickCharacter, which Dress and ShowLegs then work on, so it has to run before
 * them. DeactiveChair hides the model again.
 */
#include "game/grooming/SeatHandling.h"

#include <string>

#include "game/customers/AICharacterControl.h"
#include "game/customers/PersonLook.h"
#include "game/customers/StyleHandler.h"
#include "game/grooming/WorkingAreaController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/kits/paint/PaintableSurface.h"
#include "platform/render/Renderer.h"

namespace bd {
namespace {

constexpr int kReferenceLegs = 1;

} // namespace

// A null customer still gets a body and legs shown; the copying steps are skipped and the call
// ends at the error below, with the style left as it was.
void SeatHandling::SetCharacterOnSeat(GameObject* tempCharacter, int character, int leg)
{
    selectCharacter = tempCharacter;
    characterValue = character;
    LegSelected = leg;
    gameObject().SetActive(true);
    ShowBody(characterValue);
    ShowLegs(LegSelected);
    // The chair's body wears what the customer walked in with.
    if (const auto* customer = tempCharacter != nullptr ? tempCharacter->GetComponent<AICharacterControl>() : nullptr;
        customer != nullptr && customer->clothedBody != nullptr) {
        Dress(customer->clothedBody->materials());
    }
    // And is the same person: skin, face, beard and brows.
    if (auto* mine = GetComponent<PersonLook>(); mine != nullptr && tempCharacter != nullptr) {
        if (const auto* theirs = tempCharacter->GetComponent<PersonLook>()) {
            mine->WearLookOf(*theirs);
        }
    }

    StyleHandler* mine = GetComponent<StyleHandler>();
    const StyleHandler* theirs = tempCharacter != nullptr ? tempCharacter->GetComponent<StyleHandler>() : nullptr;
    if (mine == nullptr || theirs == nullptr) {
        Debug::LogError("SeatHandling on " + gameObject().name() +
                        ": the chair model and the customer each need a StyleHandler to carry the style over");
        return;
    }
    // The style, both paint materials and the mask value are all handed over before
    // InitilizeStyle, so it starts from this customer's values and not the last one's.
    mine->selectedStyle = theirs->selectedStyle;
    mine->SetPaintMaterialStarting(theirs->returnBeforePaintMaterial());
    mine->SetPaintMaterialRequired(theirs->returnAfterPaintMaterial());
    mine->setMaskValue(theirs->returnMaskValue());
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
    // Only a colouring style has its starting material put back, to the first entry of the area's
    // list; the empty check guards front().
    if (style != nullptr && style->returnPaintState() && area != nullptr && !area->otherBeforepaintColor.empty()) {
        style->SetPaintMaterialStarting(area->otherBeforepaintColor.front());
    }
    for (GameObject* legs : thicklegs) {
        legs->SetActive(false);
    }
}

// Does not call ShowBody, so the body is whichever ThickCharacter already points to, and ShowLegs
// switches it on. The material is dropped if the model has no StyleHandler.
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

// Copies only the body, legs, clothes and person. The style is left alone, and this object is not
// activated here.
void SeatHandling::WearLookOf(const SeatHandling& seated)
{
    characterValue = seated.characterValue;
    LegSelected = seated.LegSelected;
    ShowBody(characterValue);
    ShowLegs(LegSelected);
    if (const Renderer* worn = seated.ThickCharacter != nullptr ? seated.ThickCharacter->GetComponent<Renderer>() : nullptr) {
        Dress(worn->materials());
    }
    if (auto* mine = GetComponent<PersonLook>()) {
        if (const auto* theirs = seated.GetComponent<PersonLook>()) {
            mine->WearLookOf(*theirs);
        }
    }
}

void SeatHandling::ShowBody(int index)
{
    // A model with no body list keeps the ThickCharacter it already has.
    if (bodies.empty()) {
        return;
    }
    for (GameObject* body : bodies) {
        body->SetActive(false);
    }
    if (index < 0 || index >= static_cast<int>(bodies.size())) {
        Debug::LogError("SeatHandling on " + gameObject().name() + ": no body model " + std::to_string(index) + " (it has " +
                        std::to_string(bodies.size()) + "); give the chair one per CharacterValue a customer carries");
        // Falls back to the first body, which exists because the list is not empty here, so the
        // chair is never left without one.
        index = 0;
    }
    ThickCharacter = bodies[static_cast<std::size_t>(index)];
    ThickCharacter->SetActive(true);
}

void SeatHandling::Dress(const std::vector<std::shared_ptr<Material>>& worn)
{
    Renderer* body = ThickCharacter != nullptr ? ThickCharacter->GetComponent<Renderer>() : nullptr;
    // Materials are matched by slot number, so a different slot count means they cannot be paired.
    // With 3 worn and 2 on the chair's body, nothing is changed.
    if (body == nullptr || worn.size() != body->materials().size()) {
        return; // another model's slots: leave the chair's own
    }
    for (std::size_t slot = 0; slot < worn.size(); ++slot) {
        body->setMaterialAt(slot, worn[slot]); // slot by slot: a customer's seating frame allocates nothing
    }
}

void SeatHandling::ShowLegs(int index)
{
    for (GameObject* legs : thicklegs) {
        legs->SetActive(false);
    }
    // Needed when ShowBody did not run or returned early: DeactiveChair switches the body off, and
    // this brings it back.
    if (ThickCharacter != nullptr) {
        ThickCharacter->SetActive(true);
    }
    if (index < 0 || index >= static_cast<int>(thicklegs.size())) {
        Debug::LogError("SeatHandling on " + gameObject().name() + ": no legs model " + std::to_string(index) + " (it has " +
                        std::to_string(thicklegs.size()) + "); give the chair one per LegValue a customer carries");
        // Unlike a wrong body index, a wrong legs index has no fallback: all the legs stay hidden
        // and the body remains shown.
        return;
    }
    thicklegs[static_cast<std::size_t>(index)]->SetActive(true);
}

// Switches only the painting component, so whether the mask object is shown does not change. A
// missing mask or component is ignored.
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
