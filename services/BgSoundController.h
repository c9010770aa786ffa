#pragma once
#include "platform/engine/Component.h"

namespace bd {

// Keeps one background-music object alive for the whole run. The first one created
// registers as `instance` and survives every scene load; a copy placed in a later
// scene removes its own object when it wakes, so the first object's music plays on
// without a restart. Sits on the "BgSoundMain" object next to its looping source
// (AddBackgroundMusic builds it).
class BgSoundController final : public Component {
public:
    static inline BgSoundController* instance = nullptr;

    void Awake() override;
};

} // namespace bd
