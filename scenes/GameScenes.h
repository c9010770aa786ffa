#pragma once
#include <string>
#include <string_view>

#include "base/SceneTable.h"
#include "platform/engine/Engine.h"

namespace bd {

// Registers every scene of SceneTable with its builder.
void RegisterGameScenes(Engine& engine);
// The scene a run starts in when --scene is not given.
std::string_view FirstScene();
// Reads the content tables and models the scenes need before any scene runs; empty when
// all are usable, else the message naming the file (and field) that is wrong.
std::string CheckGameContent();

} // namespace bd
