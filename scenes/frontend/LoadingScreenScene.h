#pragma once
#include "platform/engine/Scene.h"

namespace bd {

// The loading screen named "Loading", passed between the menu and the shop: a bar that
// fills in 5 s with its two captions (plain, and "an ad is coming" on the passes that
// show an interstitial), laid out right of the MREC it shows.
void BuildLoadingScreenScene(Scene& scene);

} // namespace bd
