/*
 * Walks up from an on-screen control to learn whether it can be seen, and each late update passes
 * the answer to the player's movement and look switches.
 */
#include "game/day/ControlGates.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/kits/firstperson/FirstPersonController.h"
#include "platform/ui/CanvasGroup.h"

namespace bd {

bool ControlGates::Visible(const GameObject* object)
{
    if (object == nullptr || !object->activeInHierarchy()) {
        return false;
    }
    // Starts at the object itself, so its own group counts too; an alpha of 0.01 still passes as
    // visible.
    for (const Transform* t = &object->transform(); t != nullptr; t = t->parent()) {
        if (const CanvasGroup* group = t->gameObject().GetComponent<CanvasGroup>();
            group != nullptr && group->enabled() && group->alpha <= 0.0f) {
            return false;
        }
    }
    return true;
}

void ControlGates::LateUpdate()
{
    if (player == nullptr) {
        return;
    }
    // A gate left null never blocks; Visible alone would answer false for it.
    player->SetMovementEnabled(stick == nullptr || Visible(stick));
    player->SetLookEnabled(lookArea == nullptr || Visible(lookArea));
}

} // namespace bd
