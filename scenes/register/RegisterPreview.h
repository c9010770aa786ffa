#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"

namespace bd {

class CashRegisterHandler;
class GameplayController;
class Transform;

// The register's two payment games without playing a day, for screenshots and the
// designers' look: a stand-in customer waits at the counter, the player is put behind
// the register, the customer's card or cash is tapped through the register camera and
// the change is counted out (or the due amount typed as the terminal shows it). It never
// confirms, so nothing is credited and the player's progress stays as it was.
class RegisterPreview final : public Component {
public:
    CashRegisterHandler* reg = nullptr;
    GameplayController* day = nullptr;
    bool payByCard = false;

    void Start() override;

private:
    Routine Play();
};

// The shop with the preview at the register, paying by cash or by card.
void BuildShopRegisterCashScene(Scene& scene);
void BuildShopRegisterCardScene(Scene& scene);

} // namespace bd
