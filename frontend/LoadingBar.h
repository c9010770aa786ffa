#pragma once

namespace bd {

class Image;

// One frame of a loading screen's bar, shared by the loading scene and the in-game
// overlay: the fill grows by `fillPerSecond` of game time up to 1, and the screen's one
// interstitial request is made when it first reaches `adThreshold` (shown only when
// `withAd`; `adRequested` remembers that the request was made). True once the bar is full.
bool StepLoadingBar(Image& bar, float fillPerSecond, float adThreshold, bool withAd, bool& adRequested);

} // namespace bd
