#pragma once
#include "platform/engine/Component.h"

namespace bd {

class GameObject;

// The close-up working area at the barber chairs. For now only what the shop day needs
// of it: the skip-customer offer, which the day's shared close button also hides, and
// whether the player is at a chair. Registers as the scene's `instance` when it wakes.
class WorkingAreaController : public Component {
public:
    GameObject* SkipCustomerPopup = nullptr;
    // The player is at a barber chair.
    bool isWorking = false;

    static inline WorkingAreaController* instance = nullptr;

    void Awake() override { RegisterInstance(instance); }
};

} // namespace bd
