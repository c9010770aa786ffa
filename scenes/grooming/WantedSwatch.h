#pragma once
#include "platform/engine/Component.h"

namespace bd {

class CanvasGroup;
class GameObject;
class Image;
class WorkingAreaController;

// The wanted colour, beside the WANTED inset: on a colouring or a mask, a chip in the
// colour the customer asks for, striped like its choice on the tool's bar (one stripe for
// the first colour, two for the second...), so the player matches it at a glance
// without opening LOOK, whatever the light on the reference head. Hidden when the style
// wants no colour. A view of the seated customer's style; placed by AddShopWorkingArea.
class WantedSwatch final : public Component {
public:
    static constexpr int kMostStripes = 4;

    WorkingAreaController* area = nullptr;
    Image* chip = nullptr;
    CanvasGroup* fade = nullptr;
    GameObject* stripes[kMostStripes] = {};

    void LateUpdate() override;
};

} // namespace bd
