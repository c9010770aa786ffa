#pragma once
#include <vector>

#include "platform/engine/Component.h"

namespace bd {

class GameObject;

// Shows its followers exactly while its own object is shown, for a widget whose parts
// must sit at different depths: a choice's gold frame lies behind the button and its
// tick in front of it, yet the game switches only the frame. Owned by the frame's
// object; the working view's builder lists the followers.
class ShownTogether final : public Component {
public:
    std::vector<GameObject*> followers;

    void OnEnable() override { Show(true); }
    void OnDisable() override { Show(false); }

private:
    void Show(bool shown);
};

} // namespace bd
