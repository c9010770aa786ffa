#include "services/AdsSetup.h"

#include "platform/engine/Engine.h"

namespace bd {

AdsManager* AddAdsManager(Scene& scene) { return AddAdsManager(scene, AdsSettings::Load()); }

AdsManager* AddAdsManager(Scene& scene, const AdsSettings& settings)
{
    // Awake reads the fields, so they must be in place before it runs.
    Engine& engine = Engine::current();
    engine.BeginAwakeGroup();
    GameObject& object = scene.CreateGameObject("AdsManager");
    AdsManager* ads = object.AddComponent<AdsManager>();
    ads->settings = settings;
    engine.EndAwakeGroup();
    return ads;
}

} // namespace bd
