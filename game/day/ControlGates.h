#pragma once
#include "platform/engine/Component.h"

namespace bd {

class FirstPersonController;
class GameObject;

// Keys, mouse and controller obey the gates the on-screen controls obey: while the
// on-screen stick is hidden or faded out the player does not walk, and while the HUD (the
// look area's screen) is hidden or faded out the player does not look around; a covered
// screen stops both in the controller itself. Set on the player by the shop scene, which
// wires the stick and the HUD; it reads them after each frame's play, for the next frame.
class ControlGates : public Component {
public:
    FirstPersonController* player = nullptr;
    GameObject* stick = nullptr;
    GameObject* lookArea = nullptr;

    void LateUpdate() override;

    // Shown and not faded to alpha 0 by any canvas group above it (or on it).
    static bool Visible(const GameObject* object);
};

} // namespace bd
