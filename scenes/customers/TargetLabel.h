#pragma once
#include "platform/engine/Component.h"

namespace bd {

class Camera;
class CanvasGroup;
class InteractionManager;
class RectTransform;

// Holds the targeted customer's request over that customer's head, so it is plain whose
// it is: each frame the label's rect follows the point `headHeight` above the target as
// the view's camera sees it, and fades out (its CanvasGroup) when there is no target or
// it is behind the view.
// A view of the interaction manager's target; placed by the shop's interaction builder.
class TargetLabel final : public Component {
public:
    InteractionManager* manager = nullptr;
    Camera* camera = nullptr;
    RectTransform* label = nullptr; // anchored at its canvas's lower left
    CanvasGroup* crosshair = nullptr; // shown while the view picks targets (not in the chair or at the register)
    float headHeight = 1.55f;       // metres above the target's feet: just over a seated head

    void LateUpdate() override;

private:
    void Show(bool shown);
};

} // namespace bd
