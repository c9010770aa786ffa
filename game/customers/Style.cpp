/*
 * Switches a style between how it shows before the work and after it. initilizeStyle brings back
 * the "before" objects and every piece, paints both hair sets and blanks the mask;
 * resetAfterCutting swaps the object lists and hides the mask.
 */
#include "game/customers/Style.h"

#include <algorithm>

#include "game/grooming/RemoveBeard.h"
#include "platform/engine/GameObject.h"
#include "platform/kits/paint/PaintableSurface.h"
#include "platform/render/Renderer.h"

namespace bd {
namespace {

void ShowPieces(const std::vector<RemoveBeard*>& pieces)
{
    for (RemoveBeard* piece : pieces) {
        piece->isChecked = false;
        // Only the renderer is switched on, not the object; a piece without one still has its flag
        // cleared.
        if (auto* renderer = piece->gameObject().GetComponent<Renderer>()) {
            renderer->setEnabled(true);
        }
    }
}

void SetActiveAll(const std::vector<GameObject*>& objects, bool active)
{
    for (GameObject* object : objects) {
        object->SetActive(active);
    }
}

void Paint(const std::vector<Renderer*>& renderers, const std::shared_ptr<Material>& material)
{
    for (Renderer* renderer : renderers) {
        renderer->setMaterial(material);
    }
}

} // namespace

void Style::initilizeStyle()
{
    SetActiveAll(ObjectsToActive, true);
    ShowPieces(Removeable);
    ShowPieces(UnRemoveable);
    Paint(StartHairToColor, StartingcolorHair);
    Paint(RequiredHairToColor, RequiredcolorHair);
    if (isFaceMask && FaceMask != nullptr) {
        FaceMask->SetActive(true);
        if (auto* surface = FaceMask->GetComponent<PaintableSurface>()) {
            surface->Clear();
        }
    }
}

void Style::resetAfterCutting()
{
    // Off comes before on, so an object in both lists ends up shown.
    SetActiveAll(ObjectsToActive, false);
    SetActiveAll(ObjectsToActiveAfter, true);
    if (isFaceMask && FaceMask != nullptr) {
        FaceMask->SetActive(false);
    }
}

} // namespace bd
