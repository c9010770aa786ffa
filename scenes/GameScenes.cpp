#include "scenes/GameScenes.h"

#include "platform/content/ContentError.h"
#include "scenes/AdsTestScene.h"
#include "scenes/DemoScene.h"
#include "scenes/LoadingScreenScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/ShopRoomScene.h"
#include "scenes/SplashScene.h"
#include "scenes/StartingLoadingScene.h"
#include "services/AdsSettings.h"
#include "services/StudioLinks.h"

namespace bd {

void RegisterGameScenes(Engine& engine)
{
    engine.RegisterScene(std::string(GameSceneNames::Splash), 0, BuildSplashScene);
    engine.RegisterScene(std::string(GameSceneNames::MainMenu), 1, BuildMainMenuScene);
    engine.RegisterScene(std::string(GameSceneNames::Shop), 2, BuildShopRoomScene);
    engine.RegisterScene(std::string(GameSceneNames::StartingLoading), -1, BuildStartingLoadingScene);
    engine.RegisterScene(std::string(GameSceneNames::Loading), -1, BuildLoadingScreenScene);
    engine.RegisterScene(std::string(GameSceneNames::AdsTest), -1, BuildAdsTestScene);
    engine.RegisterScene(std::string(GameSceneNames::Demo), -1, BuildDemoScene);
}

std::string_view FirstScene() { return GameSceneNames::Splash; }

std::string CheckGameContent()
{
    try {
        AdsSettings::Load();
        StudioLinks::Load();
    } catch (const ContentError& error) {
        return error.what();
    }
    return {};
}

} // namespace bd
