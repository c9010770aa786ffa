#include "app/Runtime.h"

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "scenes/GameScenes.h"

namespace bd {

Runtime::Runtime(const RunOptions& options) : options_(options)
{
    Engine::Settings settings;
    settings.seed = options_.seed;
    engine_ = std::make_unique<Engine>(settings);
    RegisterGameScenes(*engine_);
}

Runtime::~Runtime() = default;

bool Runtime::Start()
{
    const std::string scene = options_.scene.empty() ? std::string(FirstScene()) : options_.scene;
    if (!engine_->HasScene(scene)) {
        std::string known;
        for (const std::string& name : engine_->sceneNames()) {
            known += (known.empty() ? "" : ", ") + name;
        }
        Debug::LogError("--scene: there is no scene named '" + scene + "'; the scenes are: " + known);
        exitStatus_ = 2;
        return false;
    }
    engine_->LoadNow(scene);
    return true;
}

void Runtime::Frame(float unscaledDeltaTime) { engine_->Step(unscaledDeltaTime); }

bool Runtime::finished() const
{
    if (exitStatus_ != 0) {
        return true;
    }
    if (options_.frames && Time::frameCount() >= *options_.frames) {
        return true;
    }
    if (options_.seconds && Time::unscaledTimeAsDouble() + 1e-9 >= *options_.seconds) {
        return true;
    }
    return false;
}

} // namespace bd
