#pragma once

#include "platform/engine/Component.h"

namespace bd {

class GameObject;
class InteractionManager;

// Lights up whatever the player's view targets: every renderer under the target glows in
// its own colours with a slow pulse, and stops when the view leaves it, so it is plain
// which customer USE will pick. Sits on the shop's interaction canvas; AddShopInteraction
// wires it. It keeps the target's object only (never its renderers: a customer that
// leaves the shop drops its body), and allocates nothing per frame.
class TargetGlow final : public Component {
public:
    InteractionManager* manager = nullptr;
    float strength = 0.55f; // the glow at the pulse's middle, 0..1
    float pulse = 0.2f;     // how far the glow swings either side of `strength`

    void LateUpdate() override;
    void OnDisable() override;

    // The glow on `object` and everything under it.
    static void SetGlow(GameObject& object, float highlight);

private:
    GameObject* lit_ = nullptr;
};

} // namespace bd
