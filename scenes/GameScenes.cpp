/*
 * Links the scene table to the functions that fill each scene, and tries out the game's content
 * before play starts. RegisterGameScenes walks kBuilders and hands the engine a name, a build
 * index and a builder from each row; the builders are passed as pointers and not run there.
 * CheckGameContent is independent of that: it runs the content readers one after another and turns
 * the first ContentError into the returned message. The two share no state, as the table is fixed
 * at compile time.
 */
#include "scenes/GameScenes.h"

#include <array>

#include "platform/content/ContentError.h"
#include "platform/content/ContentFile.h"
#include "platform/render/Model.h"
#include "scenes/frontend/AdsTestScene.h"
#include "scenes/customers/PeopleTable.h"
#include "scenes/day/DayTuningTable.h"
#include "scenes/demo/DemoScene.h"
#include "scenes/grooming/GroomingPreview.h"
#include "scenes/frontend/LoadingScreenScene.h"
#include "scenes/frontend/MainMenuScene.h"
#include "scenes/register/RegisterPreview.h"
#include "scenes/day/ShopCrowd.h"
#include "scenes/room/ShopRoom.h"
#include "scenes/day/ShopRoomScene.h"
#include "scenes/room/ShopRoomTour.h"
#include "scenes/grooming/ShopWorkingArea.h"
#include "scenes/frontend/SplashScene.h"
#include "scenes/frontend/StartingLoadingScene.h"
#include "scenes/grooming/VisitPreview.h"
#include "scenes/day/DayTuningTable.h"
#include "scenes/day/ShopCrowd.h"
#include "scenes/day/ShopRoomScene.h"
#include "scenes/demo/DemoScene.h"
#include "scenes/frontend/AdsTestScene.h"
#include "scenes/frontend/LoadingScreenScene.h"
#include "scenes/frontend/MainMenuScene.h"
#include "scenes/frontend/SplashScene.h"
#include "scenes/frontend/StartingLoadingScene.h"
#include "scenes/grooming/GroomingPreview.h"
#include "scenes/grooming/ShopWorkingArea.h"
#include "scenes/register/RegisterPreview.h"
#include "scenes/room/ShopRoom.h"
#include "scenes/room/ShopRoomTour.h"
#include "services/AdsSettings.h"
#include "services/StudioLinks.h"
#include "services/clips/GameSounds.h"

namespace bd {

namespace {

// Plain function pointer, so a row can hold a free function or a lambda without captures, and the
// whole table can be constexpr.
struct SceneBuild {
    GameScene scene;
    void (*build)(Scene&);
};

// Sized by SceneTable::all, so one row too many does not compile, while one too few leaves a last
// row with an empty name and a null builder. The visit rows share BuildShopVisitScene and differ
// only in the number fixed inside each lambda, 0 to 5.
constexpr std::array<SceneBuild, SceneTable::all.size()> kBuilders{{
    {SceneTable::Splash, BuildSplashScene},
    {SceneTable::MainMenu, BuildMainMenuScene},
    {SceneTable::Shop, BuildShopRoomScene},
    {SceneTable::StartingLoading, BuildStartingLoadingScene},
    {SceneTable::Loading, BuildLoadingScreenScene},
    {SceneTable::AdsTest, BuildAdsTestScene},
    {SceneTable::Demo, BuildDemoScene},
    {SceneTable::ShopDayEnd, BuildShopDayEndScene},
    {SceneTable::ShopRoomTour, BuildShopRoomTourScene},
    {SceneTable::ShopRegisterCash, BuildShopRegisterCashScene},
    {SceneTable::ShopRegisterCard, BuildShopRegisterCardScene},
    {SceneTable::ShopCrowd, BuildShopCrowdScene},
    {SceneTable::ShopGroomTrim, BuildShopGroomTrimScene},
    {SceneTable::ShopGroomMask, BuildShopGroomMaskScene},
    {SceneTable::ShopGroomColour, BuildShopGroomColourScene},
    {SceneTable::ShopGroomReference, BuildShopGroomReferenceScene},
    {SceneTable::ShopGroomShave, BuildShopGroomShaveScene},
    {SceneTable::ShopGroomBuzz, BuildShopGroomBuzzScene},
    {SceneTable::ShopGroomRinse, BuildShopGroomRinseScene},
    {SceneTable::ShopVisitTrim, [](Scene& scene) { BuildShopVisitScene(scene, 0); }},
    {SceneTable::ShopVisitShave, [](Scene& scene) { BuildShopVisitScene(scene, 1); }},
    {SceneTable::ShopVisitBuzz, [](Scene& scene) { BuildShopVisitScene(scene, 2); }},
    {SceneTable::ShopVisitMask, [](Scene& scene) { BuildShopVisitScene(scene, 3); }},
    {SceneTable::ShopVisitRinse, [](Scene& scene) { BuildShopVisitScene(scene, 4); }},
    {SceneTable::ShopVisitColour, [](Scene& scene) { BuildShopVisitScene(scene, 5); }},
}};

} // namespace

void RegisterGameScenes(Engine& engine)
{
    for (const SceneBuild& entry : kBuilders) {
        engine.RegisterScene(std::string(entry.scene.name), entry.scene.buildIndex, entry.build);
    }
}

// The view points at a string literal of the constexpr table, so it stays valid for the whole run.
std::string_view FirstScene() { return SceneTable::Splash.name; }

std::string CheckGameContent()
{
    try {
        // Each reader checks the fields of its own table; the file's top level is checked
        // here, where all of its tables are known.
        static_assert(AdsSettings::kFileName == StudioLinks::kFileName);
        // Checked before the tables are read, so a top-level name that neither reader knows is
        // reported here first.
        ContentFile::Load(AdsSettings::kFileName).root().RejectUnknownFields({AdsSettings::kTableName,
                                                                               StudioLinks::kTableName});
        // The loads run for the errors they throw. The first throw skips the rest, so one call
        // reports one problem at a time.
        AdsSettings::Load();
        StudioLinks::Load();
        (void)LoadDayTuning();
        (void)LoadPeople();
        (void)GameSounds::Recipes();
        // Models are content too: a missing or damaged room stops the start the same way.
        ModelCache::Get(kShopRoomModel);
        CheckGroomingContent();
    } catch (const ContentError& error) {
        // The message is copied into the returned string before the exception object goes away.
        // Exceptions of other types are not caught here and reach the caller.
        return error.what();
    }
    return {};
}

} // namespace bd
