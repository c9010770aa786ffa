#pragma once
#include <string_view>

#include "platform/engine/Component.h"

namespace bd {

class GameObject;
class Image;

// The loading screen passed on every change between the menu and the shop (the scene
// named "Loading"): it fills its bar in 5 s of game time, asks for an interstitial on
// every second pass of the run, then loads the scene the caller asked for. Callers go
// through the class-wide LoadingScene, which keeps where to go and the pass counter in
// GameManager (they outlive this scene); this pass's own flags are members.
class Loading final : public Component {
public:
    static constexpr float kFillPerSecond = 0.2f;
    static constexpr float kAdThreshold = 0.4f;

    GameObject* LoadingText = nullptr;
    GameObject* LoadingAdText = nullptr;
    bool isLoading = false;
    // Starts at the fill the scene gives it (empty); never reset here.
    Image* Bar = nullptr;

    // This pass through the loading screen shows an interstitial (as decided when it was asked for).
    bool LoadingAd = false;
    // This pass has made its interstitial request.
    bool AdsDisplayed = false;

    // Goes to the loading screen, which then loads `sceneNumber`. Every call counts
    // towards the every-second-pass rule, also a second one before the switch.
    static void LoadingScene(int sceneNumber);

    void Start() override;
    void Update() override;
};

} // namespace bd
