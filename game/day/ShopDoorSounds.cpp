/*
 * Both door hooks go through one helper, which checks the day's popup state before it looks up and
 * plays the clip.
 */
#include "game/day/ShopDoorSounds.h"

#include "game/day/GameplayController.h"
#include "services/SoundManager.h"

namespace bd {
namespace {

void PlayUnlessDayPopupUp(const AudioClip* SoundManager::*clip)
{
    const GameplayController* day = GameplayController::instance;
    // Without a day controller the door is heard; only a raised flag silences it.
    if (day != nullptr && day->isDayCompleted) {
        return;
    }
    if (SoundManager* sound = SoundManager::instance) {
        sound->PlayEffect(sound->*clip);
    }
}

} // namespace

void ShopDoorSounds::DoorOpened() { PlayUnlessDayPopupUp(&SoundManager::DoorOpenSound); }

void ShopDoorSounds::DoorClosed() { PlayUnlessDayPopupUp(&SoundManager::DoorCloseSound); }

} // namespace bd
