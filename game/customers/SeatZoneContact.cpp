#include "game/customers/SeatZoneContact.h"

#include "game/customers/SeatPlaceHandler.h"
#include "game/grooming/WorkingAreaController.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"

namespace bd {

void SeatZoneContact::OnTriggerEnter(Collider& other)
{
    if (!other.CompareTag(kSeatTag)) {
        return;
    }
    // The place's flag says taken, but the customer may still be on the way to it: the
    // work starts only once the chair shows its customer (else it ran on the chair's last one).
    SeatPlaceHandler* place = other.GetComponent<SeatPlaceHandler>();
    WorkingAreaController* area = WorkingAreaController::instance;
    if (place == nullptr || !place->isAllowed || area == nullptr || !area->ChairShowsItsCustomer(place->SeatIndex)) {
        return;
    }
    if (place->placeParticles != nullptr) {
        place->placeParticles->gameObject().SetActive(false);
    }
    area->StartingWorkingOnCharacter(place->SeatIndex);
}

} // namespace bd
