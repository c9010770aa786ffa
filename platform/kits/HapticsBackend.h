#pragma once

#include "platform/kits/HapticPattern.h"

namespace bd {

// Where Haptics sends a pattern: a phone's vibrator, a gamepad's rumble, or a test
// recorder. Play returns at once; the vibration itself runs on its own.
class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void Play(HapticPattern pattern) = 0;
};

} // namespace bd
