#pragma once
#include "platform/engine/Scene.h"
#include "services/AdsManager.h"
#include "services/AdsSettings.h"

namespace bd {

// Places the "AdsManager" object in `scene` with the deployment's ads settings, as the
// first loading scene's builder does. The settings are copied on before the component
// wakes, also when called outside a scene load. The first form reads
// content/deployment.json and throws ContentError (before creating anything) when a
// setting is missing or malformed.
AdsManager* AddAdsManager(Scene& scene);
AdsManager* AddAdsManager(Scene& scene, const AdsSettings& settings);

} // namespace bd
