#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"

namespace bd {

namespace {
// Systems alive now, one per engine. An engine made after another was freed may
// reuse its address; that is safe because a system leaves this list with its engine.
std::vector<AudioSystem*>& liveSystems()
{
    static std::vector<AudioSystem*> systems;
    return systems;
}
} // namespace

AudioSystem& AudioSystem::Install(Engine& engine)
{
    if (AudioSystem* existing = Of(engine)) {
        return *existing;
    }
    std::shared_ptr<AudioSystem> system(new AudioSystem(engine));
    AudioSystem& installed = *system;
    engine.AddFrameHook(FramePhase::Input, [system] { system->BeginFrame(); }, "audio");
    return installed;
}

AudioSystem* AudioSystem::Of(const Engine& engine)
{
    for (AudioSystem* system : liveSystems()) {
        if (system->engine_ == &engine) {
            return system;
        }
    }
    return nullptr;
}

AudioSystem::AudioSystem(const Engine& engine) : engine_(&engine) { liveSystems().push_back(this); }

AudioSystem::~AudioSystem()
{
    if (covered_) {
        AudioMixer::Shared().SetMuted(false); // our mute must not outlive our engine
    }
    AudioMixer::Shared().StopReleased(); // one-shots left by the engine's sources end with it
    auto& systems = liveSystems();
    systems.erase(std::remove(systems.begin(), systems.end(), this), systems.end());
}

void AudioSystem::BeginFrame()
{
    AudioMixer& mixer = AudioMixer::Shared();
    if (!mixer.deviceDriven()) {
        mixer.Advance(Time::unscaledDeltaTime());
    }
    // Follows the cover's edges only, so a mute set elsewhere is not undone every frame.
    const bool covered = Input::IsCovered();
    if (covered != covered_) {
        covered_ = covered;
        mixer.SetMuted(covered);
    }
}

} // namespace bd
