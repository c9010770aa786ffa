#pragma once
#include <vector>

#include "platform/kits/HapticsBackend.h"

namespace bd {

// Keeps every pattern played, in order, for a test to assert on what the game asked
// the phone to do. Install it with Haptics::InstallBackend for the test's length.
class RecordingHaptics final : public HapticsBackend {
public:
    void Play(HapticPattern pattern) override { played_.push_back(pattern); }

    const std::vector<HapticPattern>& played() const { return played_; }
    int count(HapticPattern pattern) const;
    void Clear() { played_.clear(); }

private:
    std::vector<HapticPattern> played_;
};

} // namespace bd
