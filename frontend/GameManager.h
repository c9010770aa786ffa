#pragma once

namespace bd {

// The front end's screen state for the whole run, in one owner: who holds the screen
// (`ForUI`), where the loading screen leads and whether that pass shows an ad, the
// every-second-pass counter, and whether the consent panel is up. The menu, the
// settings popup, the loading screens and the consent panel read and write these
// fields directly; a test fixture puts all of them back with Reset().
// Not a scene component: made on first use and kept for the whole run.
class GameManager {
public:
    static GameManager& Instance()
    {
        static GameManager instance;
        return instance;
    }
    // A fresh run's screen state.
    static void Reset() { Instance() = GameManager{}; }

    // A popup or a scene change owns the screen: the menu's play and policy buttons,
    // its back key and the settings popup's open button ignore presses.
    bool ForUI = false;

    // Loading::LoadingScene: the build index the loading screen's bar leads to, and
    // whether the coming pass asks for an interstitial (decided by the latest call).
    int SceneToLoad = 0;
    bool LoadingAd = false;
    // Passes since the last one with an ad: every second call of LoadingScene has one.
    int CounterforDisplayAds = 0;

    // The consent panel shows; only AdsConsent sets it. The menu's back key waits.
    bool isPolicy = false;

private:
    GameManager() = default;
};

} // namespace bd
