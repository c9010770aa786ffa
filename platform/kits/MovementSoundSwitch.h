#pragma once

namespace bd {

// What the settings popup needs of the first-person kit's player controller: its own
// movement sounds (footsteps, jumps, landings) follow the sound-effects setting. The
// kit's controller implements it; the settings popup holds it as optional.
class MovementSoundSwitch {
public:
    virtual ~MovementSoundSwitch() = default;
    virtual void SetMovementSoundsEnabled(bool enabled) = 0;
};

} // namespace bd
