#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioRecorder.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/BgSoundController.h"
#include "services/SoundManager.h"
#include "tests/support/FrameTime.h"

namespace bd::test {

// An engine with a recorder listening and the shared mixer as a fresh run has it.
// Tearing down frees the engine first and then checks that nothing of the sound
// services outlived it: no class-wide instance, no voice still in the mixer.
class SoundServiceTest : public ::testing::Test {
protected:
    static constexpr float kFrame = test::kFrame;

    void SetUp() override
    {
        previousPrefs_ = PlayerPrefs::Install(&prefs_); // a fresh player every test
        AudioMixer::Shared().SetMuted(false);
        AudioMixer::Shared().SetDeviceDriven(false);
    }
    void TearDown() override
    {
        engineHolder_.reset();
        EXPECT_EQ(SoundManager::instance, nullptr);
        EXPECT_EQ(BgSoundController::instance, nullptr);
        EXPECT_EQ(AudioMixer::Shared().activeVoiceCount(), 0);
        PlayerPrefs::Install(previousPrefs_);
    }
    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            engine.Step(kFrame);
        }
    }

    MemoryPreferenceStore prefs_;
    PreferenceStore* previousPrefs_ = nullptr;
    AudioRecorder recorder;
    std::unique_ptr<Engine> engineHolder_ = std::make_unique<Engine>();
    Engine& engine = *engineHolder_;
};

} // namespace bd::test
