/*
 * Plays the settings popup inside whole scenes: stores preferences, loads a scene, steps it,
 * presses buttons by name, then reads back the preferences, the button faces, the source volumes
 * and the time scale. Stored values have to be in place before Load, because the scene start
 * carries them to the sources and faces. The time scale belongs to no single scene, so two of the
 * tests that go Home check it after the press and again in a later scene.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/PrefKeys.h"
#include "base/UiNames.h"
#include "frontend/SettingPopup.h"
#include "platform/audio/AudioSource.h"
#include "services/SoundManager.h"
#include "tests/support/FrontendFixture.h"

namespace bd::test {
namespace {

using SettingPopupTest = FrontendTest;

// -1 lies outside the volumes expected here (0 and 1), so a missing source reads differently from
// a silent one, and a null pointer fails an expectation instead of crashing.
float VolumeOf(const AudioSource* source) { return source != nullptr ? source->volume() : -1.0f; }

// Stored settings as a later start finds them.
void StoreSettings(WriteLogStore& prefs, int music, int volume, int vibration)
{
    // Without this flag the start counts as the first one and writes 1 over the three settings, so
    // a stored 0 would be lost.
    prefs.SetInt(PrefKeys::SettingsSetUpDone, 1);
    // The argument music feeds the sound effects key, which the MusicButton faces switch; volume
    // feeds the background music key, which the VolumeButton faces switch.
    prefs.SetInt(PrefKeys::SoundEffects, music);
    prefs.SetInt(PrefKeys::BackgroundMusic, volume);
    prefs.SetInt(PrefKeys::Vibration, vibration);
    prefs.SetInt(PrefKeys::PolicyConsent, 100);
}

TEST_F(SettingPopupTest, FirstStartSwitchesEverythingOnButLeavesTheFaces)
{
    Load(SceneTable::MainMenu.name);
    SoundManager* sound = SoundManager::instance;
    ASSERT_NE(sound, nullptr);
    // The faces as the scene made them: the off faces hidden.
    Find("MusicButtonOn")->SetActive(false);
    // Off shown is the opposite of the stored 1, so a start that refreshed the faces would show up
    // in the last two checks.
    Find("MusicButtonOff")->SetActive(true);
    Step();
    for (std::string_view key : {PrefKeys::SettingsSetUpDone, PrefKeys::SoundEffects, PrefKeys::BackgroundMusic, PrefKeys::Vibration}) {
        EXPECT_EQ(prefs.GetInt(key), 1) << key;
    }
    EXPECT_EQ(VolumeOf(sound->effectSource), 1.0f);
    EXPECT_EQ(VolumeOf(sound->loopSource), 1.0f);
    EXPECT_EQ(VolumeOf(sound->BGSourceMain), 1.0f);
    EXPECT_FALSE(Find("MusicButtonOn")->activeSelf()) << "the first start does not touch the faces";
    EXPECT_TRUE(Find("MusicButtonOff")->activeSelf());
}

// A stored value other than 0 or 1 counts as off, and its toggle writes 1.
TEST_F(SettingPopupTest, TogglesTreatEveryValueButOneAsOff)
{
    struct Case {
        std::string_view key;
        const char* face;
        int stored;
        int afterPress;
    } cases[] = {
        {PrefKeys::SoundEffects, UiNames::MusicButton, 2, 1},         {PrefKeys::SoundEffects, UiNames::MusicButton, 1, 0},
        {PrefKeys::BackgroundMusic, UiNames::VolumeButton, -1, 1},      {PrefKeys::BackgroundMusic, UiNames::VolumeButton, 1, 0},
        {PrefKeys::Vibration, UiNames::VibrationButton, 5, 1}, {PrefKeys::Vibration, UiNames::VibrationButton, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " stored " + std::to_string(c.stored));
        // All three go back to 1 first, so a value left by the row before cannot leak into this
        // one.
        StoreSettings(prefs, 1, 1, 1);
        prefs.SetInt(c.key, c.stored);
        Load(SceneTable::MainMenu.name);
        Step();
        const bool wasOn = c.stored == 1;
        const std::string on = std::string(c.face) + "On";
        const std::string off = std::string(c.face) + "Off";
        EXPECT_EQ(Find(on)->activeSelf(), wasOn);
        EXPECT_EQ(Find(off)->activeSelf(), !wasOn);
        // Cleared before both presses, so the press that opens the popup must not give a Selection
        // haptic either.
        haptics.Clear();

        Press(UiNames::SettingOpenButton);
        Press(wasOn ? on : off);
        EXPECT_EQ(prefs.GetInt(c.key), c.afterPress);
        EXPECT_EQ(Shown(on), c.afterPress == 1);
        EXPECT_EQ(Shown(off), c.afterPress != 1);
        // Of the six rows only Vibration stored as 5 gives a sample: its press writes 1. Vibration
        // stored as 1 goes to 0 and gives none, and neither do the other two keys, even when
        // switched on.
        const int samples = c.key == PrefKeys::Vibration && c.afterPress == 1 ? 1 : 0;
        EXPECT_EQ(haptics.count(HapticPattern::Selection), samples) << "a haptic sample only when switched on";
    }
}

TEST_F(SettingPopupTest, StoredSettingsReachTheSourcesAtSceneStart)
{
    // Effects and loop follow music, the background sources follow volume. In the shop with both
    // at 1 the main source still stays at 0, as the shop source plays in its place; music 3 is not
    // 1, so it silences effects and loop just as 0 does.
    struct Case {
        std::string_view scene;
        int music;
        int volume;
        float effects, loop, main, shop; // -1: no such source
    } cases[] = {
        {SceneTable::MainMenu.name, 1, 1, 1, 1, 1, -1},
        {SceneTable::MainMenu.name, 0, 0, 0, 0, 0, -1},
        {SceneTable::Shop.name, 1, 1, 1, 1, 0, 1},
        {SceneTable::Shop.name, 3, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " Music " + std::to_string(c.music) + " Volume " + std::to_string(c.volume));
        StoreSettings(prefs, c.music, c.volume, 1);
        Load(c.scene);
        Step();
        SoundManager* sound = SoundManager::instance;
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(VolumeOf(sound->effectSource), c.effects);
        EXPECT_EQ(VolumeOf(sound->loopSource), c.loop);
        EXPECT_EQ(VolumeOf(sound->BGSourceMain), c.main);
        EXPECT_EQ(VolumeOf(sound->BGSourceShop), c.shop);
    }
}

TEST_F(SettingPopupTest, MusicOnInTheShopWakesOnlyTheAmbience)
{
    // Background music starts off here so that VolumeButtonOff is the face on show and can be
    // pressed.
    StoreSettings(prefs, 1, 0, 1);
    Load(SceneTable::Shop.name);
    Step();
    Press(UiNames::SettingOpenButton);
    Press("VolumeButtonOff");
    EXPECT_EQ(prefs.GetInt(PrefKeys::BackgroundMusic), 1);
    EXPECT_EQ(VolumeOf(SoundManager::instance->BGSourceShop), 1.0f);
    EXPECT_EQ(VolumeOf(SoundManager::instance->BGSourceMain), 0.0f);
}

TEST_F(SettingPopupTest, OpenPanelFreezesTheGameAndSilencesTheToolLoop)
{
    StoreSettings(prefs, 1, 1, 1);
    Load(SceneTable::Shop.name);
    Step();
    SoundManager* sound = SoundManager::instance;

    Press(UiNames::SettingOpenButton);
    EXPECT_TRUE(Shown(UiNames::SettingPanelPopup));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(GameManager::Instance().ForUI);
    EXPECT_EQ(VolumeOf(sound->loopSource), 0.0f);
    EXPECT_TRUE(Ads::simulatedNetwork().mrecState().shown);
    // Scaled time must not move at all during one second of running, so exact equality is right:
    // at scale 0 a frame adds nothing.
    const float frozenAt = Time::time();
    Run(1.0);
    EXPECT_EQ(Time::time(), frozenAt);

    // Sound effects switched off and on again while open: the close sets the loop from "Music".
    Press("MusicButtonOn");
    Press("MusicButtonOff");
    Press(UiNames::SettingCloseButton);
    EXPECT_FALSE(Shown(UiNames::SettingPanelPopup));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(GameManager::Instance().ForUI);
    EXPECT_EQ(VolumeOf(sound->loopSource), 1.0f);
    EXPECT_FALSE(Ads::simulatedNetwork().mrecState().shown);
}

TEST_F(SettingPopupTest, OpenIsIgnoredWhileAnotherPopupOwnsTheScreen)
{
    StoreSettings(prefs, 1, 1, 1);
    Load(SceneTable::MainMenu.name);
    Step();
    Press(UiNames::PolicyBtn);
    Press(UiNames::SettingOpenButton);
    EXPECT_FALSE(Shown(UiNames::SettingPanelPopup));
    // A press that was ignored but still froze time would leave no open panel to close.
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(SettingPopupTest, HomeFromAPausedGameRestoresTimeThenGoesHome)
{
    StoreSettings(prefs, 1, 1, 1);
    Load(SceneTable::Shop.name);
    Step();
    Press(UiNames::SettingOpenButton);
    ASSERT_EQ(Time::timeScale(), 0.0f);
    Press(UiNames::HomeButton);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(GameManager::Instance().ForUI);
    // The scene changes a quarter of a second after the press; the margin is two and a half frames
    // at 60 per second, about 0.04 s.
    EXPECT_NEAR(RunUntilScene(SceneTable::Loading.name), 0.25, 2.5 / 60.0);
    EXPECT_EQ(GameManager::Instance().SceneToLoad, 1);
    RunUntilScene(SceneTable::MainMenu.name);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

// Found by the monkey: the settings button tapped again while the Home click sounds used to
// freeze time for the loading screen and the menu after it.
TEST_F(SettingPopupTest, OpeningAgainOnTheWayHomeIsIgnored)
{
    StoreSettings(prefs, 1, 1, 1);
    Load(SceneTable::Shop.name);
    Step();
    Press(UiNames::SettingOpenButton);
    Press(UiNames::HomeButton);
    // This press falls in the quarter second between the Home press and the scene change.
    Press(UiNames::SettingOpenButton);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    RunUntilScene(SceneTable::Loading.name);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    RunUntilScene(SceneTable::MainMenu.name);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

// The shop hands the background to its ambience; leaving it, the loading screen (no
// settings popup of its own) must not stay silent for its five seconds.
TEST_F(SettingPopupTest, MusicFollowsTheSettingOnTheLoadingScreenAfterTheShop)
{
    for (int volume : {1, 0}) {
        SCOPED_TRACE("Volume " + std::to_string(volume));
        StoreSettings(prefs, 1, volume, 1);
        Load(SceneTable::Shop.name);
        Step();
        ASSERT_NE(SoundManager::instance, nullptr);
        // Held across the change to the loading screen, so the test relies on this source
        // outliving the shop scene.
        AudioSource* music = SoundManager::instance->BGSourceMain;
        ASSERT_NE(music, nullptr);
        ASSERT_EQ(music->volume(), 0.0f) << "the shop's ambience stands in for the music";
        Press(UiNames::SettingOpenButton);
        Press(UiNames::HomeButton);
        RunUntilScene(SceneTable::Loading.name);
        EXPECT_EQ(music->volume(), static_cast<float>(volume));
        // At volume 0 it is expected to play on unheard: the setting mutes the source and does not
        // stop it.
        EXPECT_TRUE(music->isPlaying());
        Restart();
    }
}

} // namespace
} // namespace bd::test
