#pragma once
#include "platform/engine/Component.h"

namespace bd {

class GameObject;

// The shop's one-time note of the keys for a desktop player (a keyboard at hand): shown at
// the first shop start that has one, for `seconds` of real time, then gone for good (the
// preference store remembers it was shown). The scene builder sets the panel.
class KeysHint final : public Component {
public:
    GameObject* panel = nullptr;
    float seconds = 12.0f;

    void Start() override;
    void Update() override;

private:
    float left_ = 0.0f;
};

} // namespace bd
