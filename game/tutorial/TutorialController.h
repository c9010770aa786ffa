#pragma once
#include <vector>

#include "game/day/DayEvents.h"
#include "platform/engine/Component.h"

namespace bd {

class GameObject;

// The first day's guide. It listens to the day's events for each thing the player has
// just done (walked in, picked a customer, started and finished the grooming, entered the
// register, tapped and completed the payment); while the tutorial is pending it swaps the
// guide markers and opens the next dialogue line, each once-only step at most once a day.
// On every day it shows the interact button while the player looks at a waiting customer.
// The shop scene sets the markers; the dialogue reads them through `instance`.
class TutorialController : public Component {
public:
    static constexpr float kStickHintThreshold = 0.1f;

    GameObject* startToDoor = nullptr;
    GameObject* doorToSofa = nullptr;
    GameObject* sofaToChair = nullptr;
    GameObject* ChairToCashRegister = nullptr;
    GameObject* joyStickHand = nullptr;
    GameObject* InteractableButton = nullptr;
    GameObject* interactableHand = nullptr;
    GameObject* arrowPointing = nullptr;
    bool hasEnteredShop = false;
    bool referenceChecked = false;
    bool enteredCashRegister = false;

    static inline TutorialController* instance = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Shows or hides the interact button (and, while the tutorial runs, its hand);
    // nothing when the button already is that way.
    void setInteractableButton(bool state);

    void CharacterOnDoor();
    // The player picked a waiting customer, with or without a free seat.
    void AfterSelectingCharacter();
    void AfterSettingSeat();
    void AfterReference();
    void AfterCharacterDone();
    void EnteredCashRegister();
    void afterCashTapped();
    void CharacterDoneCashRegister();

private:
    std::vector<Subscription> listening_;
};

} // namespace bd
