#include "platform/kits/sdl/SdlRumbleHaptics.h"

#include <SDL.h>

#include <cstdint>
#include <iterator>
#include <string>

#include "platform/engine/Log.h"

namespace bd {

namespace {
struct Rumble {
    std::uint16_t lowFrequency;  // the heavy motor
    std::uint16_t highFrequency; // the light motor
    std::uint32_t milliseconds;
};

// Indexed by HapticPattern. Taps are short and light; the warning is the one that
// should be felt as a buzz.
constexpr Rumble kRumbles[] = {
    {0x0000, 0x5000, 25},  // LightImpact
    {0x4000, 0x8000, 90},  // Success
    {0xA000, 0x4000, 160}, // Warning
    {0x0000, 0x3000, 15},  // Selection
};
static_assert(std::size(kRumbles) == static_cast<std::size_t>(HapticPattern::Selection) + 1,
              "one rumble per HapticPattern, in the enum's order");
} // namespace

struct SdlRumbleHaptics::Controller {
    SDL_GameController* pad = nullptr;
    bool subsystemStarted = false;
    bool reportedNoRumble = false;
};

SdlRumbleHaptics::SdlRumbleHaptics() : controller_(std::make_unique<Controller>())
{
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        controller_->subsystemStarted = true;
    } else {
        Debug::LogWarning(std::string("Haptics: no controller rumble, SDL could not start game controllers: ") +
                          SDL_GetError());
    }
}

SdlRumbleHaptics::~SdlRumbleHaptics()
{
    if (controller_->pad != nullptr) {
        SDL_GameControllerClose(controller_->pad);
    }
    if (controller_->subsystemStarted) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

bool SdlRumbleHaptics::hasController()
{
    Controller& c = *controller_;
    if (!c.subsystemStarted) {
        return false;
    }
    if (c.pad != nullptr && !SDL_GameControllerGetAttached(c.pad)) {
        SDL_GameControllerClose(c.pad);
        c.pad = nullptr;
    }
    for (int i = 0; c.pad == nullptr && i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i)) {
            c.pad = SDL_GameControllerOpen(i);
            c.reportedNoRumble = false;
        }
    }
    return c.pad != nullptr;
}

void SdlRumbleHaptics::Play(HapticPattern pattern)
{
    if (!hasController()) {
        return;
    }
    const Rumble& rumble = kRumbles[static_cast<int>(pattern)];
    if (SDL_GameControllerRumble(controller_->pad, rumble.lowFrequency, rumble.highFrequency, rumble.milliseconds) != 0 &&
        !controller_->reportedNoRumble) {
        controller_->reportedNoRumble = true;
        Debug::Log(std::string("Haptics: the controller cannot rumble: ") + SDL_GetError());
    }
}

} // namespace bd
