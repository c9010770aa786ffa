#pragma once
#include <cstddef>

#include "platform/engine/Component.h"
#include "platform/math/Vector2.h"

namespace bd {

class CanvasGroup;
class GameObject;
class CashRegisterHandler;
class RectTransform;
class Text;

// Who waits at the register, as the player sees it: a pill with the number of customers
// to take payment from (in the walking view and in the register's view, hidden when
// nobody waits) and a NEXT bubble over the head of the customer whose payment is to be
// tapped, following them through whichever view is on. A view of the register's queue;
// placed on its own canvas by AddShopRegister.
class QueueMarker final : public Component {
public:
    CashRegisterHandler* reg = nullptr;
    GameObject* walkingHud = nullptr; // the walking view's HUD: faded out (close-up, register), the pill follows
    CanvasGroup* pill = nullptr;
    RectTransform* pillRect = nullptr;
    // Where the pill sits (anchored at the top middle): under the day's pill while
    // walking; at the register, beside BACK, clear of the customer's head and its bubble.
    Vector2 walkingAt{0.0f, -116.0f};
    Vector2 registerAt{-267.0f, -28.0f};
    Text* count = nullptr;
    RectTransform* marker = nullptr;   // anchored at its canvas's lower left
    CanvasGroup* markerFade = nullptr;
    float headHeight = 1.9f;           // metres above a standing customer's feet: just over the head

    void LateUpdate() override;

private:
    std::size_t shownCount_ = static_cast<std::size_t>(-1);
};

} // namespace bd
