#pragma once
#include <memory>

#include "platform/kits/HapticsBackend.h"

namespace bd {

// Haptics on a desktop: each pattern becomes a short rumble of the first connected
// game controller. The windowed player owns one and installs it with
// Haptics::InstallBackend. With no controller (or one without motors) a pattern does
// nothing; a controller plugged in later is picked up by the next pattern.
class SdlRumbleHaptics final : public HapticsBackend {
public:
    SdlRumbleHaptics();
    ~SdlRumbleHaptics() override;
    SdlRumbleHaptics(const SdlRumbleHaptics&) = delete;
    SdlRumbleHaptics& operator=(const SdlRumbleHaptics&) = delete;

    void Play(HapticPattern pattern) override;
    bool hasController();

private:
    struct Controller;
    std::unique_ptr<Controller> controller_;
};

} // namespace bd
