#pragma once
#include <string>
#include <string_view>

#include "platform/engine/Engine.h"

namespace bd {

// The scene names of the game. The build list is splash (0), main menu (1) and shop
// (2); the first loading screen, the loading screen, the ads test screen and the
// renderer's demo room are loaded by name only.
struct GameSceneNames {
    static constexpr std::string_view Splash = "Splash";
    static constexpr std::string_view MainMenu = "MainMenu";
    static constexpr std::string_view Shop = "Shop";
    static constexpr std::string_view StartingLoading = "SampleScene";
    static constexpr std::string_view Loading = "Loading";
    static constexpr std::string_view AdsTest = "ads-test";
    static constexpr std::string_view Demo = "demo";
};

// The build list: every scene of the game with its name and build index.
void RegisterGameScenes(Engine& engine);
// The scene a run starts in when --scene is not given.
std::string_view FirstScene();
// Reads the content tables the scenes need before any scene runs; empty when all are
// usable, else the message naming the file and field that is wrong.
std::string CheckGameContent();

} // namespace bd
