#include "scenes/GameScenes.h"

#include "scenes/DemoScene.h"

namespace bd {

void RegisterGameScenes(Engine& engine)
{
    engine.RegisterScene("demo", -1, BuildDemoScene);
}

std::string_view FirstScene() { return "demo"; }

} // namespace bd
