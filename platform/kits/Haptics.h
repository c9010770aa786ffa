#pragma once

#include "platform/kits/HapticPattern.h"
#include "platform/kits/HapticsBackend.h"

namespace bd {

// The process-wide haptics library. It plays whatever it is asked: the game checks
// the player's "Vibration" setting before calling. Until a backend is installed (the
// windowed player installs gamepad rumble) patterns are dropped. InstallBackend does
// not take ownership; the backend must outlive its use, nullptr goes back to silence.
// Main thread only.
class Haptics {
public:
    static void Play(HapticPattern pattern);
    static void InstallBackend(HapticsBackend* backend);
    static HapticsBackend& backend();
};

} // namespace bd
