/*
 * Forwards each pattern to the one installed backend, at first a silent one.
 */
#include "platform/kits/Haptics.h"

namespace bd {

namespace {
class SilentHaptics final : public HapticsBackend {
public:
    void Play(HapticPattern) override {}
};

SilentHaptics silent;
// Never null, because InstallBackend swaps nullptr for silent; Play and backend() rely on that.
HapticsBackend* installed = &silent;
} // namespace

void Haptics::Play(HapticPattern pattern) { installed->Play(pattern); }

void Haptics::InstallBackend(HapticsBackend* backend) { installed = backend != nullptr ? backend : &silent; }

HapticsBackend& Haptics::backend() { return *installed; }

} // namespace bd
