#pragma once
#include <vector>

#include "platform/engine/Component.h"

namespace bd {

class Transform;

// A waiting sofa: its seat points (where a customer stands to sit down, facing the way
// it will sit) and which of them are taken. The day controller claims the lowest free
// point for each new customer; the customer reads its point's transform on arriving and
// frees its entry itself when the player picks it. The scene builder sets the points.
class SofaSittingHandler final : public Component {
public:
    std::vector<Transform*> sittingPoints;
    // true = taken; one entry per sitting point, all free when the scene starts.
    std::vector<bool> availablePoint;

    void Awake() override;

    // Claims the first free point and returns its index, or -1 (changing nothing) when
    // every point is taken. The caller owns the point from then on.
    int checkPosition();
    // The transform of point `index`.
    Transform* setPosition(int index) const;
};

} // namespace bd
