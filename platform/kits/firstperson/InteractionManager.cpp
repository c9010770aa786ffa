#include "platform/kits/firstperson/InteractionManager.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/VirtualInput.h"
#include "platform/kits/firstperson/Activatable.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Text.h"

namespace bd {

void InteractionManager::Update()
{
    if (isSuspended && isSuspended()) {
        return;
    }
    SetTarget(FindTarget());
    if (target_ != nullptr && onTargetShown) {
        onTargetShown(*target_);
    }

    const bool pressed = VirtualInput::GetButtonDown(kInteractButton) || Input::GetKeyDown(KeyCode::E);
    if (!pressed) {
        return;
    }
    if (onInteractPressed) {
        onInteractPressed();
    }
    if (target_ != nullptr) {
        target_->Activate();
    }
}

// Switched off (the player hidden, the scene closing): the target is forgotten without
// telling the hooks, as the objects they would touch may already be gone; the display
// is brought up to date when the manager runs again.
void InteractionManager::OnDisable()
{
    target_ = nullptr;
    stale_ = true;
}

Activatable* InteractionManager::FindTarget() const
{
    if (view == nullptr) {
        return nullptr;
    }
    RaycastHit hit;
    // Triggers (sofa areas, seat places) are volumes the view passes through.
    if (!Physics::Raycast(view->position(), view->forward(), hit, kMaxRayDistance, Physics::kDefaultRaycastLayers,
                          QueryTriggerInteraction::Ignore)) {
        return nullptr;
    }
    Activatable* found = hit.collider->GetComponentInParent<Activatable>();
    if (found == nullptr || !found->isActiveAndEnabled() || hit.distance > found->interactionRange) {
        return nullptr;
    }
    return found;
}

void InteractionManager::SetTarget(Activatable* next)
{
    if (next == target_ && !stale_) {
        return;
    }
    stale_ = false;
    Activatable* lost = target_;
    target_ = next;
    if (lost != nullptr && onTargetLost) {
        onTargetLost(*lost);
    }
    if (interactionText != nullptr) {
        // Assigned in place: the label keeps its room, and a frame on the same target copies nothing.
        if (target_ == nullptr) {
            interactionText->text.clear();
        } else if (interactionText->text != target_->interactionText) {
            // Room for any target's words the first time, not a little more for each longer one.
            constexpr std::size_t kRoom = 64;
            interactionText->text.reserve(std::max(kRoom, target_->interactionText.size()));
            interactionText->text = target_->interactionText;
        }
    }
    ShowButton(target_ != nullptr);
}

void InteractionManager::ShowButton(bool visible)
{
    if (showInteractButton) {
        showInteractButton(visible);
    } else if (interactButton != nullptr) {
        interactButton->SetActive(visible);
    }
}

} // namespace bd
