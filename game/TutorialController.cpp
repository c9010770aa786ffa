/*
 * Switches the interact button only when its state in the hierarchy differs from the wanted one,
 * so repeated calls stop early. The hand follows it until the stored tutorial value is 1.
 */
#include "game/TutorialController.h"

#include "game/PrefKeys.h"
#include "platform/engine/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"

namespace bd {

void TutorialController::setInteractableButton(bool state)
{
    if (InteractableButton == nullptr || state == InteractableButton->activeInHierarchy()) {
        return;
    }
    InteractableButton->SetActive(state);
    if (PlayerPrefs::GetInt(PrefKeys::Tutorial) != 1 && interactableHand != nullptr) {
        interactableHand->SetActive(state);
    }
}

void TutorialController::AfterSelectingCharacter() {}
void TutorialController::AfterSettingSeat() {}
void TutorialController::AfterReference() {}
void TutorialController::AfterCharacterDone() {}

} // namespace bd
