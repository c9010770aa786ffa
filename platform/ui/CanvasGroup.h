#pragma once
#include "platform/engine/Component.h"

namespace bd {

// Fades and locks a whole subtree: alpha multiplies every graphic below it (nested
// groups multiply), interactable = false makes the buttons below non-interactable,
// blocksRaycasts = false lets the pointer through. A subtree whose alpha comes to 0
// takes no clicks at all, so a faded-out panel never eats a tap.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// For references a designer may leave unset: a null group is skipped.
inline void SetAlpha(CanvasGroup* group, float alpha)
{
    if (group != nullptr) {
        group->alpha = alpha;
    }
}

} // namespace bd
