#pragma once
#include <functional>

#include "platform/engine/Component.h"

namespace bd {

class Activatable;
class GameObject;
class Text;
class Transform;

// The player's use of what they look at. Each frame it casts a ray from the view's
// centre (`view`, the camera's transform, along its forward) and targets the
// Activatable whose collider it meets first, if that lies within the activatable's
// range; it shows the target's text and the Interact button while there is one, and
// activates the target on the on-screen "Interact" button, E or the controller's south
// button. The game extends it through the hooks below; none of them is needed. The
// player's scene builder sets the fields.
class InteractionManager : public Component {
public:
    static constexpr const char* kInteractButton = "Interact";
    // Rays look this far; an activatable's own range decides whether it is targeted.
    static constexpr float kMaxRayDistance = 12.0f;

    Transform* view = nullptr;
    Text* interactionText = nullptr;   // shows the target's text; may be null
    GameObject* interactButton = nullptr; // shown while there is a target; may be null

    // True: the manager does nothing at all this frame (no targeting, no display, no
    // activation); the target it had is kept as it was.
    std::function<bool()> isSuspended;
    // Each frame the display shows `target`.
    std::function<void(Activatable& target)> onTargetShown;
    // `target` stopped being the target (looked away, out of range, replaced, switched
    // off); not called when the manager itself is switched off.
    std::function<void(Activatable& target)> onTargetLost;
    // Shows or hides the Interact button instead of switching `interactButton`.
    std::function<void(bool visible)> showInteractButton;
    // Every press of Interact, with or without a target.
    std::function<void()> onInteractPressed;

    Activatable* target() const { return target_; }

    void Update() override;
    void OnDisable() override;

private:
    Activatable* FindTarget() const;
    void SetTarget(Activatable* next);
    void ShowButton(bool visible);

    Activatable* target_ = nullptr;
    bool stale_ = true; // the display has not been set since the manager last ran
};

} // namespace bd
