#pragma once
#include "platform/engine/Component.h"

namespace bd {

class GameObject;

// The first day's guide. So far: the on-screen interact button, which it shows while
// the player looks at a waiting customer (every day), with its hand pointer while the
// tutorial runs, and the selection step's notice. The guided steps and their markers
// come with the checkout work. The scene sets the objects; others reach it by `instance`.
class TutorialController : public Component {
public:
    GameObject* InteractableButton = nullptr;
    GameObject* interactableHand = nullptr;

    static inline TutorialController* instance = nullptr;

    void Awake() override { RegisterInstance(instance); }

    // Shows or hides the interact button (and, while the tutorial runs, its hand);
    // nothing when the button already is that way.
    void setInteractableButton(bool state);
    // The player picked a waiting customer, with or without a free seat.
    void AfterSelectingCharacter();
    // The grooming steps: a seat taken, the reference closed, the customer done.
    void AfterSettingSeat();
    void AfterReference();
    void AfterCharacterDone();
};

} // namespace bd
