#include "game/SeatZoneContact.h"

#include "game/SeatPlaceHandler.h"
#include "game/WorkingAreaController.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"

namespace bd {

void SeatZoneContact::OnTriggerEnter(Collider& other)
{
    if (!other.CompareTag(kSeatTag)) {
        return;
    }
    // The place's flag alone says taken: the customer may still be on the way to it.
    SeatPlaceHandler* place = other.GetComponent<SeatPlaceHandler>();
    if (place == nullptr || !place->isAllowed || WorkingAreaController::instance == nullptr) {
        return;
    }
    if (place->placeParticles != nullptr) {
        place->placeParticles->gameObject().SetActive(false);
    }
    WorkingAreaController::instance->StartingWorkingOnCharacter(place->SeatIndex);
}

} // namespace bd
