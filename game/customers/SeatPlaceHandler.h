#pragma once
#include "platform/engine/Component.h"

namespace bd {

class ParticleSystem;

// One barber seat's place on the floor, where a customer stops before the chair; the
// object also carries the "SeatCollider" trigger. `isAllowed` means taken: set by the
// customer sent here, cleared by the working area when the customer leaves the chair.
// The seat scene builder sets the fields.
class SeatPlaceHandler : public Component {
public:
    int SeatIndex = 0; // this seat's index in the working area's seat lists
    ParticleSystem* placeParticles = nullptr;
    bool isAllowed = false;
};

} // namespace bd
