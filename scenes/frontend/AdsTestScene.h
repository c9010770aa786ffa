#pragma once
#include "platform/engine/Scene.h"

namespace bd {

// The ads test screen, the scene "ads-test" (not in the build list, opened with
// --scene ads-test): one button per ads-gateway call and the reward counter. It places
// the gateway itself, since nothing leads here from the game.
void BuildAdsTestScene(Scene& scene);

} // namespace bd
