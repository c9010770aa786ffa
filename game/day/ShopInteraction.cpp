/*
 * Fills the interaction manager's hooks with the shop's behaviour. The hooks look up the working
 * area, the sound manager and the customer's stage each time they run, so they follow the current
 * state rather than that of the moment they were connected.
 */
#include "game/day/ShopInteraction.h"

#include "game/customers/AICharacterControl.h"
#include "game/day/DayEvents.h"
#include "game/grooming/WorkingAreaController.h"
#include "platform/engine/GameObject.h"
#include "platform/kits/firstperson/Activatable.h"
#include "platform/kits/firstperson/InteractionManager.h"
#include "services/SoundManager.h"

namespace bd {
namespace {

// A customer waiting on the sofa, or null.
AICharacterControl* SeatedCustomer(const Activatable& target)
{
    auto* customer = target.gameObject().GetComponent<AICharacterControl>();
    // The stage is checked along with the component, so a customer who is walking or in the chair
    // gets no head turn from the hooks below.
    return customer != nullptr && customer->stage == VisitStage::OnSofa ? customer : nullptr;
}

} // namespace

void ConnectShopInteraction(InteractionManager& manager)
{
    manager.isSuspended = [] {
        const WorkingAreaController* area = WorkingAreaController::instance;
        return area != nullptr && area->isWorking;
    };
    manager.onTargetShown = [](Activatable& target) {
        if (AICharacterControl* customer = SeatedCustomer(target)) {
            customer->SetRigValue(1);
        }
    };
    manager.onTargetLost = [](Activatable& target) {
        if (AICharacterControl* customer = SeatedCustomer(target)) {
            customer->SetRigValue(0);
        }
    };
    // Copied here and captured by value, so the hook keeps this button even if the manager's field
    // is changed later.
    GameObject* ownButton = manager.interactButton;
    manager.showInteractButton = [ownButton](bool visible) {
        // The tutorial, when there is one, owns the button and its pointing hand.
        if (DayEvents::Get().customerTargeted.Raise(visible) == 0 && ownButton != nullptr) {
            // Reached only when Raise returns 0; any other result leaves the button to the
            // listeners.
            ownButton->SetActive(visible);
        }
    };
    manager.onInteractPressed = [] {
        if (SoundManager* sounds = SoundManager::instance) {
            sounds->PlayEffect(sounds->CustomerTap);
        }
    };
}

} // namespace bd
