/*
 * Sells one locked item: a press weighs its price against the wallet and either records the
 * purchase or says how much is missing. Start hides the button when the flag is already stored and
 * otherwise wires the press to UnlockMe. The flag links the two methods across runs, so both must
 * use the same key.
 */
#include "game/grooming/UnlockItem.h"

#include "base/CashFormat.h"
#include "base/PrefKeys.h"
#include "game/day/GameplayController.h"
#include "game/Wallet.h"
#include "game/grooming/WorkingAreaController.h"
#include "platform/engine/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/AdsManager.h"
#include "services/SoundManager.h"

namespace bd {

void UnlockItem::Start()
{
    if (PlayerPrefs::GetInt(lockingString) == PrefKeys::kFlagOn) {
        gameObject().SetActive(false);
        return;
    }
    myButton = GetComponent<Button>();
    if (myButton != nullptr) {
        myButton->onClick.AddListener([this] { UnlockMe(); });
    }
}

void UnlockItem::UnlockMe()
{
    if (SoundManager::instance != nullptr) {
        SoundManager::instance->ButtonSound();
    }
    // Shown whether or not the cash is enough; closing either popup, congratulation or not-enough,
    // hides it again.
    if (AdsManager* ads = AdsManager::instance()) {
        ads->ShowMREC();
    }
    WorkingAreaController* area = WorkingAreaController::instance;
    const Cents price = CentsOf(unlockValue);
    if (Wallet::CanAfford(price)) {
        PlayerPrefs::SetInt(lockingString, PrefKeys::kFlagOn);
        gameObject().SetActive(false);
        if (area != nullptr) {
            area->UnlockedItemPopup(item);
        }
        if (GameplayController::instance != nullptr) {
            GameplayController::instance->AddCents(-price);
        }
        return;
    }
    if (area != nullptr && area->NotEnoughPopup != nullptr) {
        if (area->NotEnoughText != nullptr) {
            // The price is beyond the balance here: 50.00 with 30.00 in the wallet asks for 20.00
            // more.
            area->NotEnoughText->text = "You need " + FormatCentsWithDollar(price - Wallet::Balance()) +
                                        " more.\nServe more customers to buy it.";
        }
        area->NotEnoughPopup->SetActive(true);
    }
}

} // namespace bd
