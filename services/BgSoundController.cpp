#include "services/BgSoundController.h"

#include "platform/engine/GameObject.h"

namespace bd {

void BgSoundController::Awake()
{
    if (instance != nullptr) {
        // Switched off first so that a play-on-awake source beside us never starts
        // (the destroy itself waits for the end of the frame).
        gameObject().SetActive(false);
        Destroy(&gameObject());
        return;
    }
    RegisterInstance(instance);
    DontDestroyOnLoad(gameObject());
}

} // namespace bd
