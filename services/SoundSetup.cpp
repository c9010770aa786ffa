#include "services/SoundSetup.h"

#include <iterator>
#include <string>
#include <string_view>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "services/BgSoundController.h"
#include "services/clips/GameSounds.h"

namespace bd {

namespace {

// The game's mix at the mobile loudness recommendation (-18 LUFS integrated, true peak
// at most -1 dBTP, measured by scripts/loudness): the clips' own levels lifted as one,
// and the output limiter's ceiling 2.2 dB under full scale, which leaves room for the
// peaks between samples.
constexpr float kMixGainDb = 10.0f;
constexpr float kMixCeiling = 0.776f;
// Components added together wake together, after their fields are set, whether or
// not a scene load is under way.
class AwakeTogether {
public:
    AwakeTogether() { Engine::current().BeginAwakeGroup(); }
    ~AwakeTogether() { Engine::current().EndAwakeGroup(); }
    AwakeTogether(const AwakeTogether&) = delete;
    AwakeTogether& operator=(const AwakeTogether&) = delete;
};

struct EffectClip {
    const AudioClip* SoundManager::*field;
    std::string_view clip;
};
// Each clip field of the SoundManager and the SoundBank clip it plays.
constexpr EffectClip kEffectClips[] = {
    {&SoundManager::buttonClick, "buttonClick"},
    {&SoundManager::NormalTap, "NormalTap"},
    {&SoundManager::CustomerTap, "CustomerTap"},
    {&SoundManager::CompleteSound, "CompleteSound"},
    {&SoundManager::DoorOpenSound, "DoorOpenSound"},
    {&SoundManager::DoorCloseSound, "DoorCloseSound"},
    {&SoundManager::cashButtonSound, "cashButtonSound"},
    {&SoundManager::wrongButtonSound, "wrongButtonSound"},
    {&SoundManager::CashAdded, "CashAdded"},
    {&SoundManager::TapOnOk, "TapOnOk"},
    {&SoundManager::LetsPlay, "LetsPlay"},
};

AudioSource& AddSource(Scene& scene, Transform* parent, std::string name, const AudioClip* clip, bool loop,
                       bool playOnAwake)
{
    GameObject& object = scene.CreateGameObject(std::move(name), parent);
    AudioSource& source = *object.AddComponent<AudioSource>();
    source.setClip(clip);
    source.setLoop(loop);
    source.setPlayOnAwake(playOnAwake);
    source.setVolume(0.0f);
    return source;
}
} // namespace

SoundManager& AddSoundManager(Scene& scene, bool insideShop)
{
    AudioMixer::Shared().SetOutputStage(kMixGainDb, kMixCeiling);
    // Looked up before anything is created, so a missing clip leaves the scene untouched.
    const SoundBank& bank = GameSounds::Bank();
    const AudioClip* clips[std::size(kEffectClips)];
    for (std::size_t i = 0; i < std::size(kEffectClips); ++i) {
        clips[i] = &bank.Get(kEffectClips[i].clip);
    }
    const AudioClip& ambience = bank.Get(GameSounds::ShopAmbience);

    AwakeTogether group;
    GameObject& object = scene.CreateGameObject("SoundManager");
    SoundManager& manager = *object.AddComponent<SoundManager>();
    manager.effectSource = &AddSource(scene, &object.transform(), "EffectSource", nullptr, false, false);
    manager.loopSource = &AddSource(scene, &object.transform(), "LoopSource", nullptr, true, false);
    if (insideShop) {
        manager.BGSourceShop = &AddSource(scene, &object.transform(), "BgSoundShop", &ambience, true, true);
    }
    for (std::size_t i = 0; i < std::size(kEffectClips); ++i) {
        manager.*kEffectClips[i].field = clips[i];
    }
    manager.isInsideShop = insideShop;
    return manager;
}

GameObject& AddBackgroundMusic(Scene& scene)
{
    const AudioClip& music = GameSounds::Bank().Get(GameSounds::MainMusic);
    AwakeTogether group;
    GameObject& object = scene.CreateGameObject(std::string(SoundManager::kBackgroundMusicObject));
    // The controller goes first: a copy switches its object off in its Awake, before
    // the source beside it would start playing.
    object.AddComponent<BgSoundController>();
    AudioSource& source = *object.AddComponent<AudioSource>();
    source.setClip(&music);
    source.setLoop(true);
    source.setPlayOnAwake(true);
    // The first screens carry no settings popup, so the music starts as the stored
    // setting (or the all-on first start) would have it; every later popup reapplies it.
    source.setVolume(BgSoundController::MusicWanted() ? 1.0f : 0.0f);
    return object;
}

} // namespace bd
