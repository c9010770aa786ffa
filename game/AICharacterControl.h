#pragma once
#include "platform/engine/Component.h"

namespace bd {

class SofaSittingHandler;
class Transform;

// A customer's walking agent. For now it holds only what the day controller hands a new
// customer: its sofa and sofa point and where to walk first. A fresh copy of the
// customer template stands still until the controller clears `isStopped`.
class AICharacterControl : public Component {
public:
    SofaSittingHandler* sofa = nullptr;
    // The index of the claimed sofa point.
    int sittingPoint = -1;
    // Where the customer walks: first the sofa itself, then its exact point.
    Transform* target = nullptr;
    bool isStopped = true;
};

} // namespace bd
