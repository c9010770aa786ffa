#pragma once
#include <array>

#include "platform/engine/Component.h"
#include "platform/math/Vector2.h"
#include "platform/ui/RectPlacement.h"

namespace bd {

class GameObject;
class RectTransform;

// Where the tutorial guide's panel stands, by the view on screen: over the room at the
// top in first-person play and in the reference view (whose head is framed low for it),
// shrunk into the lower right in the close-up working view (clear of the head), and into
// the lower left at the register (clear of the DUE figures and the customer). Each frame
// it takes the first placement whose view is shown. The tutorial builder adds it to the
// panel; nothing else reads it.
class GuidePanelPlacement final : public Component {
public:
    struct Placement {
        const GameObject* whileShown = nullptr; // this view is on screen
        ui::RectPlacement rect;
        float scale = 1.0f;
    };
    static constexpr std::size_t kMostPlacements = 4;

    RectTransform* panel = nullptr;
    ui::RectPlacement home; // with no listed view on screen
    std::array<Placement, kMostPlacements> placements{};

    void LateUpdate() override;
    // Puts the panel where the view on screen wants it now.
    void Place();

private:
    int placed_ = -2; // the placement applied last (-1 home)
};

} // namespace bd
