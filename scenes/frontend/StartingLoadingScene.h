#pragma once
#include "platform/engine/Scene.h"

namespace bd {

// The first loading screen, the scene named "SampleScene": it places the ads gateway
// and the background music (both survive every later load), shows the title with a bar
// that fills while LoadingStarting waits for the app-open ad, then opens the menu.
void BuildStartingLoadingScene(Scene& scene);

} // namespace bd
