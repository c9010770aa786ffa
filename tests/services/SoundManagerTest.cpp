/*
 * Checks how a SoundManager is set up in a scene, which music source it takes, which manager
 * becomes the shared instance and what its play calls do. A test registers a scene builder, loads
 * the scene with LoadNow and only then reads SoundManager::instance. The play tests start from a
 * loaded scene and judge the result by the recorder's entries, the state of the sources and the
 * number of active mixer voices. Failures to find a source are judged by the captured log.
 */
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <ostream>
#include <string>

#include "platform/audio/AudioSource.h"
#include "services/clips/GameSounds.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "services/BgSoundController.h"
#include "services/SoundManager.h"
#include "services/SoundSetup.h"
#include "tests/support/SoundTestSupport.h"

namespace bd {
namespace {

using SoundManagerTest = test::SoundServiceTest;

// Gives the address of the bank's own clip, so a test can compare it directly with the clip a
// source holds.
const AudioClip* Clip(std::string_view name) { return &GameSounds::Bank().Get(name); }

TEST_F(SoundManagerTest, SetupFillsEveryClipAndStartsTheEffectsSilent)
{
    // Pairs a pointer to member with the expected clip name, so one loop can read the fields
    // through manager.*f.field.
    struct Field {
        const AudioClip* SoundManager::*field;
        const char* clip;
    };
    const Field fields[] = {
        {&SoundManager::buttonClick, "buttonClick"},         {&SoundManager::NormalTap, "NormalTap"},
        {&SoundManager::CustomerTap, "CustomerTap"},         {&SoundManager::CompleteSound, "CompleteSound"},
        {&SoundManager::DoorOpenSound, "DoorOpenSound"},     {&SoundManager::DoorCloseSound, "DoorCloseSound"},
        {&SoundManager::cashButtonSound, "cashButtonSound"}, {&SoundManager::wrongButtonSound, "wrongButtonSound"},
        {&SoundManager::CashAdded, "CashAdded"},             {&SoundManager::TapOnOk, "TapOnOk"},
        {&SoundManager::LetsPlay, "LetsPlay"},
    };
    // The second round registers the name "S" again with another builder, and the isInsideShop
    // check below shows that the new one was used.
    for (bool insideShop : {false, true}) {
        SCOPED_TRACE(insideShop ? "shop" : "menu");
        engine.RegisterScene("S", -1, [insideShop](Scene& scene) {
            AddBackgroundMusic(scene);
            AddSoundManager(scene, insideShop);
        });
        engine.LoadNow("S");
        SoundManager& manager = *SoundManager::instance;
        for (const Field& f : fields) {
            // The next line calls name() through this pointer, so a null field must end the test
            // here.
            ASSERT_NE(manager.*f.field, nullptr) << f.clip;
            EXPECT_EQ((manager.*f.field)->name(), f.clip);
        }
        EXPECT_EQ(manager.isInsideShop, insideShop);
        ASSERT_NE(manager.effectSource, nullptr);
        ASSERT_NE(manager.loopSource, nullptr);
        ASSERT_NE(manager.BGSourceMain, nullptr);
        // Both sources start at volume 0, and a test or setting that wants them heard has to raise
        // the volume first.
        EXPECT_EQ(manager.effectSource->volume(), 0.0f);
        EXPECT_EQ(manager.loopSource->volume(), 0.0f);
        EXPECT_TRUE(manager.loopSource->loop());
        EXPECT_EQ(manager.BGSourceMain->volume(), 1.0f); // a fresh start has music on
        EXPECT_TRUE(manager.BGSourceMain->isPlaying());
        if (insideShop) {
            ASSERT_NE(manager.BGSourceShop, nullptr);
            EXPECT_EQ(manager.BGSourceShop->clip()->name(), "ShopAmbience");
            // The ambience already runs while it is silent, so raising its volume is enough to
            // make it heard, without another start.
            EXPECT_EQ(manager.BGSourceShop->volume(), 0.0f);
            EXPECT_TRUE(manager.BGSourceShop->isPlaying());
            EXPECT_TRUE(manager.BGSourceShop->loop());
        } else {
            EXPECT_EQ(manager.BGSourceShop, nullptr);
        }
    }
}

// The music object is found wherever it sits in the scene's order, and replaces a
// source the scene had set.
class SoundManagerFindsMusicTest : public test::SoundServiceTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SoundManagerFindsMusicTest, BackgroundSourceIsTheOneOnBgSoundMain)
{
    const bool musicFirst = GetParam();
    AudioSource* decoy = nullptr;
    engine.RegisterScene("S", -1, [&](Scene& scene) {
        if (musicFirst) {
            AddBackgroundMusic(scene);
        }
        decoy = scene.CreateGameObject("Decoy").AddComponent<AudioSource>();
        // The decoy is assigned after the manager was added. In the MusicLast case the music
        // object does not exist yet at this point, so the expected source can be found only after
        // the builder has gone on, and it must then overwrite the decoy.
        AddSoundManager(scene, false).BGSourceMain = decoy;
        if (!musicFirst) {
            AddBackgroundMusic(scene);
        }
    });
    LogCapture log;
    engine.LoadNow("S");
    ASSERT_NE(SoundManager::instance, nullptr);
    AudioSource* expected = FindGameObject("BgSoundMain")->GetComponent<AudioSource>();
    EXPECT_EQ(SoundManager::instance->BGSourceMain, expected);
    EXPECT_NE(expected, decoy);
    // A successful lookup must stay quiet; the failing ones are covered by the next suite.
    EXPECT_EQ(log.count(LogLevel::Warning), 0);
}

// Bool() runs the test with false and with true; false is the MusicLast case.
INSTANTIATE_TEST_SUITE_P(Order, SoundManagerFindsMusicTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "MusicFirst" : "MusicLast"; });

struct MissingMusicCase {
    const char* name;
    // Runs before the manager is added and leaves the scene without a usable music source.
    std::function<void(Scene&)> build;
    // Only a part of the expected message, as the check searches for it inside the log.
    const char* logged;
};
// Without this GoogleTest would print the parameter as raw bytes.
void PrintTo(const MissingMusicCase& c, std::ostream* os) { *os << c.name; }

class SoundManagerMissingMusicTest : public test::SoundServiceTest,
                                     public ::testing::WithParamInterface<MissingMusicCase> {};

TEST_P(SoundManagerMissingMusicTest, KeepsTheSceneValueAndSaysWhy)
{
    const MissingMusicCase& c = GetParam();
    AudioSource* preset = nullptr;
    engine.RegisterScene("S", -1, [&](Scene& scene) {
        c.build(scene);
        preset = scene.CreateGameObject("Preset").AddComponent<AudioSource>();
        // The preset is the value that has to survive, in contrast to the decoy above, which a
        // successful lookup replaces.
        AddSoundManager(scene, false).BGSourceMain = preset;
    });
    LogCapture log;
    engine.LoadNow("S");
    ASSERT_NE(SoundManager::instance, nullptr);
    EXPECT_EQ(SoundManager::instance->BGSourceMain, preset);
    EXPECT_TRUE(log.contains(c.logged)) << c.name;
    // Exactly one, so a failed lookup is neither silent nor reported twice.
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
    Step(2); // and the scene runs on
}

// An inactive object gives the same message as a missing one because the lookup counts active
// objects only. The third case finds the object but no AudioSource on it, so its message differs.
// The names become part of the test names and may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SoundManagerMissingMusicTest,
    ::testing::Values(
        MissingMusicCase{"NoObject", [](Scene&) {}, "no active object named \"BgSoundMain\""},
        MissingMusicCase{"InactiveObject",
                         [](Scene& scene) { AddBackgroundMusic(scene).SetActive(false); },
                         "no active object named \"BgSoundMain\""},
        MissingMusicCase{"NoAudioSource",
                         [](Scene& scene) { scene.CreateGameObject("BgSoundMain"); }, "has no AudioSource"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundManagerTest, TheNewestManagerIsTheInstance)
{
    SoundManager* first = nullptr;
    SoundManager* second = nullptr;
    engine.RegisterScene("S", -1, [&](Scene& scene) {
        AddBackgroundMusic(scene);
        first = &AddSoundManager(scene, false);
        second = &AddSoundManager(scene, false);
    });
    engine.LoadNow("S");
    EXPECT_EQ(SoundManager::instance, second);
    // The instance changes as soon as the manager is added, with no Step in between, and the new
    // manager finds the same music as the second.
    SoundManager& third = AddSoundManager(engine.activeScene(), true); // made later, outside a load
    EXPECT_EQ(SoundManager::instance, &third);
    EXPECT_EQ(third.BGSourceMain, second->BGSourceMain);

    // The first manager is no longer the instance, so its removal must not clear the pointer to
    // the third. The instance is read after a Step, when the destruction has been carried out.
    Destroy(&first->gameObject());
    Step();
    EXPECT_EQ(SoundManager::instance, &third);
    Destroy(&third.gameObject());
    Step();
    EXPECT_EQ(SoundManager::instance, nullptr); // no fallback to an older one
}

class SoundManagerPlayTest : public test::SoundServiceTest {
protected:
    void SetUp() override
    {
        // Must run first, since the lines below use the engine and recorder of the base fixture.
        test::SoundServiceTest::SetUp();
        engine.RegisterScene("S", -1, [](Scene& scene) {
            AddBackgroundMusic(scene);
            AddSoundManager(scene, false);
        });
        engine.LoadNow("S");
        manager = SoundManager::instance;
        // Setup leaves both sources at volume 0; full volume lets the tests tell a heard sound
        // from a silent one.
        manager->effectSource->setVolume(1.0f);
        manager->loopSource->setVolume(1.0f);
        // Comes last because loading the scene starts the music, which would otherwise be the
        // first record and shift the indexes used below.
        recorder.clear();
    }
    SoundManager* manager = nullptr;
};

TEST_F(SoundManagerPlayTest, ButtonTargetsPlayTheirClipsOnTheEffectSource)
{
    struct Target {
        void (*call)(SoundManager&);
        const char* clip;
    };
    // Plain functions rather than member pointers: GCC's vptr check misfires on the latter.
    const Target targets[] = {
        {[](SoundManager& m) { m.ButtonSound(); }, "buttonClick"},
        {[](SoundManager& m) { m.PlayNormalTap(); }, "NormalTap"},
        {[](SoundManager& m) { m.PlayTapOnTutorial(); }, "TapOnOk"},
    };
    for (const Target& t : targets) {
        t.call(*manager);
    }
    // The loop below indexes the records by target, so a missing record must stop the test here.
    // It also relies on the records being in call order.
    ASSERT_EQ(recorder.records().size(), std::size(targets));
    for (std::size_t i = 0; i < std::size(targets); ++i) {
        const AudioPlayRecord& r = recorder.records()[i];
        EXPECT_EQ(r.clip, targets[i].clip);
        EXPECT_EQ(r.source, "EffectSource");
        EXPECT_EQ(r.kind, AudioPlayKind::OneShot);
        EXPECT_EQ(r.volume, 1.0f);
    }
    EXPECT_TRUE(manager->effectSource->isPlaying()); // all three overlap
    // No Step runs between the calls, so no effect has had time to end.
    EXPECT_EQ(AudioMixer::Shared().activeVoiceCount(), 1 + 3); // the music and the three effects
}

TEST_F(SoundManagerPlayTest, EffectsWithSoundOffStillPlaySilently)
{
    manager->effectSource->setVolume(0.0f); // "Music" off, as the settings apply it
    manager->PlayEffect(manager->buttonClick);
    // A silent effect is still recorded as played, with volume 0; it is not skipped.
    ASSERT_EQ(recorder.records().size(), 1u);
    EXPECT_EQ(recorder.records()[0].volume, 0.0f);
    EXPECT_TRUE(manager->effectSource->isPlaying());

    manager->effectSource->setVolume(1.0f); // switched on: the next effect is heard, nothing replays
    manager->PlayEffect(manager->CashAdded);
    ASSERT_EQ(recorder.records().size(), 2u);
    EXPECT_EQ(recorder.records()[1].clip, "CashAdded");
    EXPECT_EQ(recorder.records()[1].volume, 1.0f);
}

TEST_F(SoundManagerPlayTest, PlayLoopReplacesTheClipAndRestartsIt)
{
    const AudioClip* trimmer = Clip("TrimmerLoop");
    const AudioClip* razor = Clip("RazorLoop");
    manager->PlayLoop(trimmer);
    // 30 frames at 60 per second make the 0.5 seconds expected next.
    Step(30);
    EXPECT_NEAR(manager->loopSource->time(), 0.5f, 0.01f);

    manager->PlayLoop(razor);
    EXPECT_EQ(manager->loopSource->clip(), razor);
    // Exactly 0 is expected, without tolerance, because no frame has passed since PlayLoop.
    EXPECT_EQ(manager->loopSource->time(), 0.0f);
    Step(30);
    manager->PlayLoop(razor); // the same clip starts over too
    EXPECT_EQ(manager->loopSource->time(), 0.0f);
    EXPECT_TRUE(manager->loopSource->isPlaying());
    // PlayLoop has run three times, so a replaced loop that kept its voice would raise this count.
    EXPECT_EQ(AudioMixer::Shared().activeVoiceCount(), 2); // the music and one loop

    ASSERT_EQ(recorder.records().size(), 3u);
    for (const AudioPlayRecord& r : recorder.records()) {
        EXPECT_EQ(r.source, "LoopSource");
        EXPECT_EQ(r.kind, AudioPlayKind::Loop);
    }
    // Runs half a second past the end of the clip: a 2 second loop gives 120 + 30 = 150 frames.
    // The cast drops less than one frame, which the extra 30 easily cover.
    Step(int(60 * razor->length()) + 30);
    EXPECT_TRUE(manager->loopSource->isPlaying()); // a loop runs past its length
}

TEST_F(SoundManagerPlayTest, StopLoopStopsAndRemovesTheClip)
{
    manager->PlayLoop(Clip("BrushLoop"));
    manager->StopLoop();
    EXPECT_FALSE(manager->loopSource->isPlaying());
    // The clip is taken off as well as stopped, so the source no longer refers to the last loop.
    EXPECT_EQ(manager->loopSource->clip(), nullptr);
    manager->StopLoop(); // twice is harmless
    EXPECT_EQ(AudioMixer::Shared().activeVoiceCount(), 1); // the music only
}

TEST_F(SoundManagerPlayTest, MissingSourcesAreLoggedNotCrashed)
{
    // Clears only the manager's pointers; the sources themselves remain in the scene.
    manager->effectSource = nullptr;
    manager->loopSource = nullptr;
    LogCapture log;
    manager->ButtonSound();
    manager->PlayLoop(Clip("ShowerLoop"));
    // Only has to return without a crash, as no message is checked for it.
    manager->StopLoop();
    // The message names the clip, which shows which sound was lost.
    EXPECT_TRUE(log.contains("PlayEffect 'buttonClick' without an effectSource"));
    EXPECT_TRUE(log.contains("PlayLoop without a loopSource"));
    EXPECT_TRUE(recorder.records().empty());
}

} // namespace
} // namespace bd
