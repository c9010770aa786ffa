#pragma once
#include <functional>
#include <string>

#include "platform/engine/Component.h"

namespace bd {

// Something the player can look at and use: a customer on the sofa, a switch. The
// interaction manager targets it while the player's view centre meets its collider (on
// this object or a child) no farther than `interactionRange`, shows `interactionText`
// and runs `onActivate` when the player presses Interact. Range 0 makes it unusable
// without removing it. The scene or the game sets the fields.
class Activatable : public Component {
public:
    float interactionRange = 3.0f; // metres from the view
    std::string interactionText;
    std::function<void()> onActivate;

    void Activate()
    {
        if (onActivate) {
            onActivate();
        }
    }
};

} // namespace bd
