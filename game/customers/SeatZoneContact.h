#pragma once
#include <string_view>

#include "platform/engine/Component.h"

namespace bd {

// Sits on the player's first-person body: walking into a taken seat's "SeatCollider"
// place puts out the place's sparkle and starts the work on that seat's customer once the
// chair shows them; a free place, or one whose customer has not sat down yet, does nothing. The shop scene builder adds it next to the character controller.
class SeatZoneContact : public Component {
public:
    static constexpr std::string_view kSeatTag = "SeatCollider";

    void OnTriggerEnter(Collider& other) override;
};

} // namespace bd
