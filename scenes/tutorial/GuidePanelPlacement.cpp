/*
 * Late in each frame, picks the first placement whose view is active in the hierarchy and gives
 * the panel that rect and scale, or home at full scale when there is none.
 */
#include "scenes/tutorial/GuidePanelPlacement.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace bd {

void GuidePanelPlacement::LateUpdate() { Place(); }

void GuidePanelPlacement::Place()
{
    if (panel == nullptr) {
        return;
    }
    int chosen = -1;
    for (std::size_t i = 0; i < placements.size(); ++i) {
        const GameObject* view = placements[i].whileShown;
        if (view != nullptr && view->activeInHierarchy()) {
            chosen = static_cast<int>(i);
            break;
        }
    }
    // The panel is written only when the choice changes. placed_ starts at -2, which no choice
    // equals, so the first call applies even home (-1).
    if (chosen == placed_) {
        return;
    }
    placed_ = chosen;
    const float scale = chosen < 0 ? 1.0f : placements[static_cast<std::size_t>(chosen)].scale;
    (chosen < 0 ? home : placements[static_cast<std::size_t>(chosen)].rect).ApplyTo(*panel);
    panel->transform().setLocalScale({scale, scale, 1.0f});
}

} // namespace bd
