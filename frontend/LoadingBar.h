#pragma once

namespace bd {

class GameObject;
class Image;

// One frame of a loading screen's bar, shared by the loading scene and the in-game
// overlay: the fill grows by `fillPerSecond` of game time up to 1, and the screen's one
// interstitial request is made when it first reaches `adThreshold` (shown only when
// `withAd`; `adRequested` remembers that the request was made). True once the bar is full.
bool StepLoadingBar(Image& bar, float fillPerSecond, float adThreshold, bool withAd, bool& adRequested);

// The end every loading pass shares once its bar is full: the MREC goes, running
// tweens stop and the screen belongs to the player again (GameManager::ForUI).
void EndLoadingPass();

// Shows the "ad is coming" caption when an ad follows and the network is reachable,
// else the plain one. Either caption may be missing from the scene.
void ShowLoadingCaption(GameObject* plainCaption, GameObject* adCaption, bool withAd);

} // namespace bd
