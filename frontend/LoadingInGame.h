#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace bd {

class GameObject;
class Image;

// The shop scene's loading overlay: it covers the switch to the end-of-day screen with
// a bar that fills in 5 s of game time, optionally asking for an interstitial near the
// end, and then hides itself without loading a scene. Sits on an object that stays
// active (the overlay is its child) so it registers as `instance` when the scene loads;
// the end of the day calls ShowLoadingInGame.
class LoadingInGame final : public Component {
public:
    static constexpr float kFillPerSecond = 0.2f;
    static constexpr float kAdThreshold = 0.9f;
    static constexpr float kMrecDelaySeconds = 0.1f;

    GameObject* LoadingPopup = nullptr;
    GameObject* LoadingText = nullptr;
    GameObject* LoadingAdText = nullptr;
    Image* Bar = nullptr;
    bool isLoading = false;
    // This show asks for an interstitial at 90 %, and has asked.
    bool LoadingAd = false;
    bool AdsDisplayed = false;

    // The overlay of the current shop scene; cleared when it is destroyed.
    static inline LoadingInGame* instance = nullptr;

    void Awake() override;
    void Update() override;

    // Opens the overlay; with `showAd` it asks for an interstitial at 90 %.
    void ShowLoadingInGame(bool showAd);

private:
    void StartBar();
    Routine ShowMrecLater();
};

} // namespace bd
