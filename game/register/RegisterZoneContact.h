#pragma once
#include <string_view>

#include "platform/engine/Component.h"

namespace bd {

// Sits on the player's first-person body: stepping into the counter's "cashPlayer" zone
// shows the register's enter button and stepping out hides it. The shop scene builder
// adds it next to the body's character controller.
class RegisterZoneContact : public Component {
public:
    static constexpr std::string_view kZoneTag = "cashPlayer";

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

} // namespace bd
