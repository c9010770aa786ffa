#include "game/grooming/RemoveBeard.h"

#include "base/PrefKeys.h"
#include "game/customers/StyleHandler.h"
#include "game/grooming/WorkingAreaController.h"
#include "platform/engine/GameObject.h"
#include "platform/kits/Haptics.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Renderer.h"

namespace bd {
namespace {

void Buzz()
{
    if (PlayerPrefs::GetInt(PrefKeys::Vibration) == PrefKeys::kFlagOn) {
        Haptics::Play(HapticPattern::LightImpact);
    }
}

} // namespace

void RemoveBeard::OnTriggerEnter(Collider& other)
{
    if (!CompareTag("Beard") && !CompareTag("ShortBeard")) {
        return;
    }
    // One contact runs all three checks in turn, so a piece the trimmer took is not
    // painted, and neither is counted twice.
    if (other.CompareTag("Machine") && !isChecked) {
        Remove();
    }
    if (other.CompareTag("ColorBrush") && !isChecked) {
        Paint();
    }
    if (other.CompareTag("Razor") && !isChecked) {
        Remove();
    }
}

void RemoveBeard::Remove()
{
    isChecked = true;
    Buzz();
    WorkingAreaController* area = WorkingAreaController::instance;
    if (area != nullptr) {
        area->pieceCut.Raise(*this);
    }
    if (auto* renderer = GetComponent<Renderer>()) {
        renderer->setEnabled(false);
    }
    if (area != nullptr) {
        area->CallBackForPercentage(this);
    }
}

void RemoveBeard::Paint()
{
    WorkingAreaController* area = WorkingAreaController::instance;
    const StyleHandler* seated = area != nullptr ? area->SeatedStyle() : nullptr;
    if (seated == nullptr || !seated->returnPaintState()) {
        return;
    }
    Buzz();
    if (auto* renderer = GetComponent<Renderer>()) {
        renderer->setMaterial(area->paintColor);
        area->piecePainted.Raise(*this);
    }
    // Only the very material the customer wants counts, not one that looks the same.
    if (area->paintColor != nullptr && area->paintColor == seated->returnAfterPaintMaterial()) {
        isChecked = true;
        area->CallBackForPercentage(this);
    }
}

} // namespace bd
