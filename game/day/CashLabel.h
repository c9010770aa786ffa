#pragma once

#include "game/GameEvent.h"
#include "platform/engine/Component.h"

namespace bd {

class Text;

// The HUD's cash: the wallet's total as a plain number ("152.5"), rewritten each time the
// wallet stores a new one. A view of the Wallet, which it hears from waking until it goes.
// Placed on the cash label by the HUD's builder.
class CashLabel final : public Component {
public:
    Text* text = nullptr;

    void Awake() override;

private:
    Subscription listening_;
};

} // namespace bd
