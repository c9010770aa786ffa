/*
 * Forwards the screens' sound and ads requests to the current SoundManager and the ads gateway;
 * without a SoundManager a sound request is silently dropped.
 */
#include "services/ServiceCalls.h"

#include "services/AdsManager.h"
#include "services/SoundManager.h"

namespace bd::services {

void PlayButtonClick()
{
    if (SoundManager* sound = SoundManager::instance) {
        sound->PlayEffect(sound->buttonClick);
    }
}

void PlayEffect(const AudioClip* clip)
{
    if (SoundManager* sound = SoundManager::instance) {
        sound->PlayEffect(clip);
    }
}

AdsManager* Ads() { return AdsManager::instance(); }

} // namespace bd::services
