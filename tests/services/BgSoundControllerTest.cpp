#include <gtest/gtest.h>

#include "base/PrefKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/BgSoundController.h"
#include "services/SoundManager.h"
#include "services/SoundSetup.h"
#include "tests/support/SoundTestSupport.h"

namespace bd {
namespace {

// The first loading screen places the music; the menu and the shop carry copies of
// it, placed after their SoundManager so the manager wakes while the copy still stands.
class BgSoundControllerTest : public test::SoundServiceTest {
protected:
    void SetUp() override
    {
        test::SoundServiceTest::SetUp();
        engine.RegisterScene("Loading", -1, [](Scene& scene) { AddBackgroundMusic(scene); });
        engine.RegisterScene("Menu", 1, [](Scene& scene) {
            AddSoundManager(scene, false);
            AddBackgroundMusic(scene);
        });
        engine.RegisterScene("Shop", 2, [](Scene& scene) {
            AddBackgroundMusic(scene);
            AddSoundManager(scene, true);
        });
    }

    int MusicObjects() const
    {
        int count = 0;
        for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()}) {
            for (const auto& object : scene->objects()) {
                count += object->name() == "BgSoundMain" && !object->isDestroyed() ? 1 : 0;
            }
        }
        return count;
    }
};

TEST_F(BgSoundControllerTest, FirstMusicSurvivesEveryLoadAndPlaysOnWithoutRestart)
{
    engine.LoadNow("Loading");
    BgSoundController* first = BgSoundController::instance;
    ASSERT_NE(first, nullptr);
    AudioSource* music = first->GetComponent<AudioSource>();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(&first->gameObject().scene(), &engine.persistentScene());
    music->setVolume(1.0f); // as the settings popup would
    Step(60);

    float heard = 1.0f;
    for (const char* scene : {"Menu", "Shop", "Menu"}) {
        SCOPED_TRACE(scene);
        SceneManager::LoadScene(scene);
        Step(60); // the load happens at the end of the first of these frames
        heard += 1.0f;
        EXPECT_EQ(engine.activeScene().name(), scene);
        EXPECT_EQ(BgSoundController::instance, first);
        EXPECT_EQ(MusicObjects(), 1) << "the copy was not destroyed";
        EXPECT_TRUE(music->isPlaying());
        EXPECT_EQ(music->volume(), 1.0f);
        EXPECT_NEAR(music->time(), heard, 0.05f); // never restarted
        ASSERT_NE(SoundManager::instance, nullptr);
        EXPECT_EQ(SoundManager::instance->BGSourceMain, music);
    }
    EXPECT_EQ(recorder.count("MainMusic"), 1u) << "a copy started the music again";
}

TEST_F(BgSoundControllerTest, AScenePlayedFirstKeepsItsOwnMusic)
{
    engine.LoadNow("Shop");
    BgSoundController* first = BgSoundController::instance;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(SoundManager::instance->BGSourceMain, first->GetComponent<AudioSource>());
    SceneManager::LoadScene("Menu");
    Step(2);
    EXPECT_EQ(BgSoundController::instance, first);
    EXPECT_EQ(MusicObjects(), 1);
}

} // namespace
} // namespace bd

namespace bd {
namespace {

// The first screens have no settings popup to switch the music on, so it starts as the
// stored setting would have it.
TEST(BackgroundMusicStart, StartsAtTheVolumeTheStoredSettingImplies)
{
    struct Case {
        int isFirstTime;
        int volume;
        float heard;
    };
    for (Case c : {Case{0, 0, 1.0f}, Case{1, 1, 1.0f}, Case{1, 0, 0.0f}, Case{1, 7, 0.0f}}) {
        MemoryPreferenceStore store;
        PreferenceStore* previous = PlayerPrefs::Install(&store);
        store.SetInt(PrefKeys::SettingsSetUpDone, c.isFirstTime);
        store.SetInt(PrefKeys::BackgroundMusic, c.volume);
        {
            Engine engine;
            GameObject& music = AddBackgroundMusic(engine.activeScene());
            EXPECT_EQ(c.heard, music.GetComponent<AudioSource>()->volume())
                << "IsFirstTime " << c.isFirstTime << ", Volume " << c.volume;
        }
        PlayerPrefs::Install(previous);
    }
}

} // namespace
} // namespace bd
