#pragma once
#include <string_view>

#include "platform/engine/Engine.h"

namespace bd {

// The build list: every scene of the game with its name and build index.
void RegisterGameScenes(Engine& engine);
// The scene a run starts in when --scene is not given.
std::string_view FirstScene();

} // namespace bd
