/*
 * Keeps SDL's game-controller subsystem running and at most one pad open; callers poll Attached()
 * to notice changes, and the destructor closes the pad before it quits the subsystem.
 */
#include "platform/kits/sdl/SdlControllerSlot.h"

#include <string>

#include "platform/engine/Log.h"

namespace bd {

SdlControllerSlot::SdlControllerSlot(std::string_view without)
{
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        started_ = true;
    } else {
        Debug::LogWarning(std::string(without) + ", SDL could not start game controllers: " + SDL_GetError());
    }
}

SdlControllerSlot::~SdlControllerSlot()
{
    if (pad_ != nullptr) {
        SDL_GameControllerClose(pad_);
    }
    if (started_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

SDL_GameController* SdlControllerSlot::Attached(bool* opened)
{
    if (!started_) {
        return nullptr;
    }
    // A detached pad is closed and cleared first, because the search below runs only while pad_ is
    // null. A pad that stays attached is kept.
    if (pad_ != nullptr && !SDL_GameControllerGetAttached(pad_)) {
        SDL_GameControllerClose(pad_);
        pad_ = nullptr;
    }
    for (int i = 0; pad_ == nullptr && i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i)) {
            pad_ = SDL_GameControllerOpen(i);
            if (opened != nullptr && pad_ != nullptr) {
                *opened = true;
            }
        }
    }
    return pad_;
}

} // namespace bd
