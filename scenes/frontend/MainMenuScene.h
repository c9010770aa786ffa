#pragma once
#include "platform/engine/Scene.h"

namespace bd {

// The main menu (build index 1): title, pulsing play button, cash, settings, rate-us,
// website and privacy links, the watch-ad-for-cash offer with its three result popups,
// the exit popup for the back key, and the consent panel above everything on first
// start. Reads the studio's links from content/deployment.json (ContentError when absent).
void BuildMainMenuScene(Scene& scene);

} // namespace bd
