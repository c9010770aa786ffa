/*
 * Pays invented prices into the running day until it ends, between saving and restoring the stored
 * cash, day number and tutorial flag. The coroutine waits one frame and then runs through without
 * another wait, so saving, paying and restoring happen in the same frame.
 */
#include "scenes/day/DayEndPreview.h"

#include <array>

#include "base/PrefKeys.h"
#include "game/day/GameplayController.h"
#include "platform/engine/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"

namespace bd {
namespace {

// What the made-up customers pay, in turn.
constexpr std::array<float, 6> kPrices{12.5f, 18.0f, 9.75f, 15.0f, 22.5f, 11.0f};

} // namespace

void DayEndPreview::Start() { StartCoroutine(PlayTheDay()); }

Routine DayEndPreview::PlayTheDay()
{
    co_await NextFrame{}; // the day has started
    if (day == nullptr) {
        co_return;
    }
    const float cash = PlayerPrefs::GetFloat(PrefKeys::Cash);
    const int dayNumber = PlayerPrefs::GetInt(PrefKeys::Day);
    const int tutorial = PlayerPrefs::GetInt(PrefKeys::Tutorial);
    if (day->ObjectivePopup != nullptr && day->ObjectivePopup->activeSelf()) {
        day->closeDailyObjective();
    }
    // The count also ends the loop if the day never does. Prices repeat after six, so the seventh
    // payment is 12.5 again.
    for (std::size_t paid = 0; !day->dayEnded() && paid < 1000; ++paid) {
        day->updateCashValue(kPrices[paid % kPrices.size()]);
        day->CheckEndDay();
    }
    PlayerPrefs::SetFloat(PrefKeys::Cash, cash);
    PlayerPrefs::SetInt(PrefKeys::Day, dayNumber);
    PlayerPrefs::SetInt(PrefKeys::Tutorial, tutorial);
}

} // namespace bd
