#pragma once
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace bd {

// The studio's logo screen that opens the game: 5 s of game time after the scene
// starts it loads the first loading screen. Placed by the splash scene's builder.
class Splash final : public Component {
public:
    static constexpr float kShowSeconds = 5.0f;

    void Start() override;

private:
    Routine LoadNext();
};

} // namespace bd
