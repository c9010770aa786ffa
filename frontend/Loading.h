#pragma once
#include <string_view>

#include "platform/engine/Component.h"

namespace bd {

class GameObject;
class Image;

// The loading screen passed on every change between the menu and the shop (the scene
// named "Loading"): it fills its bar in 5 s of game time, asks for an interstitial on
// every second pass of the run, then loads the scene the caller asked for. Callers go
// through the class-wide LoadingScene; the class-wide counters last for the whole run.
class Loading final : public Component {
public:
    static constexpr float kFillPerSecond = 0.2f;
    static constexpr float kAdThreshold = 0.4f;

    GameObject* LoadingText = nullptr;
    GameObject* LoadingAdText = nullptr;
    bool isLoading = false;
    // Starts at the fill the scene gives it (empty); never reset here.
    Image* Bar = nullptr;

    // The build index to load once the bar is full.
    static inline int SceneToLoad = 0;
    // This pass through the loading screen shows an interstitial.
    static inline bool LoadingAd = false;
    // This pass has made its interstitial request.
    static inline bool AdsDisplayed = false;
    // Passes since the last one with an ad: every second call of LoadingScene has one.
    static inline int CounterforDisplayAds = 0;

    // Goes to the loading screen, which then loads `sceneNumber`. Every call counts
    // towards the every-second-pass rule, also a second one before the switch.
    static void LoadingScene(int sceneNumber);

    void Start() override;
    void Update() override;
};

} // namespace bd
