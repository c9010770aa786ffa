#include "scenes/customers/TargetLabel.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/kits/firstperson/Activatable.h"
#include "platform/kits/firstperson/InteractionManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace bd {
namespace {
constexpr float kTopRowUnits = 124.0f; // the HUD's pills along the top edge, in reference units
} // namespace

void TargetLabel::Show(bool shown)
{
    // Faded rather than switched off: its text's shadow keeps echoing the text.
    if (CanvasGroup* group = label->GetComponent<CanvasGroup>()) {
        group->alpha = shown ? 1.0f : 0.0f;
    }
}

void TargetLabel::LateUpdate()
{
    if (crosshair != nullptr) {
        const bool aiming = manager != nullptr && manager->isActiveAndEnabled() &&
                            !(manager->isSuspended && manager->isSuspended());
        crosshair->alpha = aiming ? 1.0f : 0.0f;
    }
    if (label == nullptr) {
        return;
    }
    const Activatable* target = manager != nullptr ? manager->target() : nullptr;
    if (target == nullptr || camera == nullptr) {
        Show(false);
        return;
    }
    const Vector3 head = target->transform().position() + Vector3{0.0f, headHeight, 0.0f};
    const Vector3 screen = camera->WorldToScreenPoint(head);
    if (screen.z <= 0.0f) {
        Show(false);
        return;
    }
    Show(true);
    const float unitScale = label->ComputeFrame().unitScale;
    if (unitScale > 0.0f) {
        // Up close the head nears the top edge: the bubble stays under the HUD's top row.
        const float highest = static_cast<float>(Screen::height()) / unitScale - kTopRowUnits - label->sizeDelta.y;
        label->anchoredPosition = Vector2{screen.x / unitScale, std::min(screen.y / unitScale, highest)};
    }
}

} // namespace bd
