/*
 * Prepares a style, tallies the pieces a tool has dealt with and turns the tallies into a
 * completion percentage. initilizeStyle has to run before pieces are counted, because it zeroes
 * the tallies and sets the totals that calculatePercentage divides by. percentageHandler then
 * raises the tallies, and resetAfterCutting changes only what is visible, so the percentage can
 * still be read after it.
 */
#include "game/Style.h"

#include <algorithm>
#include <cmath>

#include "game/RemoveBeard.h"
#include "platform/engine/GameObject.h"
#include "platform/kits/paint/PaintableSurface.h"
#include "platform/render/Renderer.h"

namespace bd {
namespace {

// Clears isChecked as well as showing the piece, so one marked in an earlier run starts unmarked.
void ShowPieces(const std::vector<RemoveBeard*>& pieces)
{
    for (RemoveBeard* piece : pieces) {
        piece->isChecked = false;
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
    // Painted second, so a renderer named in both lists ends up with the required material.
    Paint(RequiredHairToColor, RequiredcolorHair);
    if (isFaceMask && FaceMask != nullptr) {
        FaceMask->SetActive(true);
        if (auto* surface = FaceMask->GetComponent<PaintableSurface>()) {
            surface->Clear();
        }
    }
    CountRemoveable = 0;
    CountUnRemoveable = static_cast<float>(UnRemoveable.size());
    totalCountUnRemoveable = 0;
    totalCountRemoveable = static_cast<float>(Removeable.size());
}

void Style::resetAfterCutting()
{
    SetActiveAll(ObjectsToActive, false);
    SetActiveAll(ObjectsToActiveAfter, true);
    if (isFaceMask && FaceMask != nullptr) {
        FaceMask->SetActive(false);
    }
}

void Style::percentageHandler(const RemoveBeard* rb)
{
    if (std::find(Removeable.begin(), Removeable.end(), rb) != Removeable.end()) {
        ++CountRemoveable;
    }
    if (std::find(UnRemoveable.begin(), UnRemoveable.end(), rb) != UnRemoveable.end()) {
        ++totalCountUnRemoveable;
    }
}

float Style::calculatePercentage(int selectedFaceMask, float maskFill) const
{
    if (isFaceMask) {
        return faceMaskRequired != selectedFaceMask ? 0.0f : RoundedPercentage(maskFill * 100.0f);
    }
    // The two protected-piece counters have crossed names: total kept, then lost.
    const float penalty =
        UnRemoveable.empty() ? 0.0f : static_cast<float>(totalCountUnRemoveable) / CountUnRemoveable * 100.0f * 0.5f;
    // With 8 of 10 pieces removed and 1 of 4 protected ones lost, this is 80 - 12.5 = 67.5, shown
    // as 68. An empty Removeable list gives 0/0, not a number, which is shown as 0.
    return RoundedPercentage(static_cast<float>(CountRemoveable) / totalCountRemoveable * 100.0f - penalty);
}

float Style::RoundedPercentage(float raw)
{
    // nearbyint rounds halves to even in the default rounding mode; NaN fails the test.
    return raw > 0.0f ? std::nearbyint(raw) : 0.0f;
}

} // namespace bd
