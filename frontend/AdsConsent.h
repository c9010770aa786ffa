#pragma once
#include "platform/engine/Component.h"

namespace bd {

class Button;

// The privacy-terms consent panel over the main menu: shown until the player accepts
// ("PolicyOff" = 100), and while it shows it keeps the menu's back key from opening the
// exit popup (through GameManager::isPolicy). Sits on the panel's own object, which it
// hides; the menu scene's builder places it above everything else.
class AdsConsent final : public Component {
public:
    Button* PolicyButton = nullptr;

    void Start() override;
    // The accept button. Accepts whenever consent is not recorded yet: a damaged stored
    // value (neither 0 nor 100) must not leave the player stuck behind the panel.
    void ButtonTapped();
};

} // namespace bd
