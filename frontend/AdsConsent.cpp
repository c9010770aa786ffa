/*
 * Reads the stored consent at scene start and either closes the panel or leaves it up, keeping
 * GameManager::isPolicy in step.
 */
#include "frontend/AdsConsent.h"

#include "base/PrefKeys.h"
#include "frontend/GameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"

namespace bd {

void AdsConsent::Start()
{
    PlayerPrefs::SetInt(PrefKeys::ConsentSet, PrefKeys::kFlagOn);
    if (PolicyButton != nullptr) {
        PolicyButton->onClick.AddListener([this] { ButtonTapped(); });
    }
    // Only an exact match counts as accepted; with any other number the panel stays up and
    // ButtonTapped still has work to do.
    if (PlayerPrefs::GetInt(PrefKeys::PolicyConsent) == PrefKeys::kPolicyAccepted) {
        gameObject().SetActive(false);
        GameManager::Instance().isPolicy = false;
    } else {
        GameManager::Instance().isPolicy = true;
    }
}

void AdsConsent::ButtonTapped()
{
    if (PlayerPrefs::GetInt(PrefKeys::PolicyConsent) == PrefKeys::kPolicyAccepted) {
        return;
    }
    PlayerPrefs::SetInt(PrefKeys::PolicyConsent, PrefKeys::kPolicyAccepted);
    gameObject().SetActive(false);
    GameManager::Instance().isPolicy = false;
}

} // namespace bd
