#include "platform/kits/sdl/SdlRumbleHaptics.h"

#include <SDL.h>

#include <cstdint>
#include <iterator>
#include <string>

#include "platform/engine/Log.h"
#include "platform/kits/sdl/SdlControllerSlot.h"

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
    SdlControllerSlot slot{"Haptics: no controller rumble"};
    bool reportedNoRumble = false;
};

SdlRumbleHaptics::SdlRumbleHaptics() : controller_(std::make_unique<Controller>()) {}

SdlRumbleHaptics::~SdlRumbleHaptics() = default;

bool SdlRumbleHaptics::hasController()
{
    bool opened = false;
    const bool attached = controller_->slot.Attached(&opened) != nullptr;
    if (opened) {
        controller_->reportedNoRumble = false; // a new controller may have motors
    }
    return attached;
}

void SdlRumbleHaptics::Play(HapticPattern pattern)
{
    if (!hasController()) {
        return;
    }
    const Rumble& rumble = kRumbles[static_cast<int>(pattern)];
    if (SDL_GameControllerRumble(controller_->slot.Attached(), rumble.lowFrequency, rumble.highFrequency, rumble.milliseconds) != 0 &&
        !controller_->reportedNoRumble) {
        controller_->reportedNoRumble = true;
        Debug::Log(std::string("Haptics: the controller cannot rumble: ") + SDL_GetError());
    }
}

} // namespace bd
