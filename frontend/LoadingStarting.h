#pragma once
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace bd {

// The first loading screen (the scene named "SampleScene"): it starts the analytics
// service, gives the app-open ad its chance after 7 s of game time and opens the main
// menu 1 s later. It runs before the menu so that no event is sent before analytics
// starts. Placed by that scene's builder next to the ads gateway and the music.
class LoadingStarting final : public Component {
public:
    static constexpr float kSecondsBeforeAd = 7.0f;
    static constexpr float kSecondsAfterAd = 1.0f;

    void Start() override;

private:
    Routine OpenMenu();
};

} // namespace bd
