#include <gtest/gtest.h>

#if BARBERSHOP_WINDOW
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/sdl/SdlAudioOutput.h"
#include "platform/engine/Log.h"
#include "tests/support/AudioTestSupport.h"

namespace bd {
namespace {

// Picks SDL's audio driver for one test: "dummy" plays into nothing at real speed,
// an unknown name fails like a machine without sound.
class AudioDriver {
public:
    explicit AudioDriver(const char* name) { ::setenv("SDL_AUDIODRIVER", name, 1); }
    ~AudioDriver() { ::unsetenv("SDL_AUDIODRIVER"); }
};

TEST(SdlAudioOutputTest, TheDeviceBecomesThePlaybackClock)
{
    AudioDriver driver("dummy");
    ASSERT_TRUE(StartSdlAudioOutput());
    EXPECT_TRUE(StartSdlAudioOutput()); // a second start keeps the device
    EXPECT_TRUE(AudioMixer::Shared().deviceDriven());
    EXPECT_GT(SdlAudioOutputSampleRate(), 0);

    const AudioClip clip = test::ConstantClip("blip", 0.1f, test::kRate / 20);
    AudioMixer& mixer = AudioMixer::Shared();
    const AudioSourceId source = mixer.NewSourceId();
    mixer.PlayMain(source, clip, 1.0f, false);
    // Wait for the device thread to play the 50 ms clip through (generous for a loaded machine).
    for (int i = 0; i < 500 && mixer.IsSourcePlaying(source); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const bool stillPlaying = mixer.IsSourcePlaying(source);
    mixer.StopSource(source);
    StopSdlAudioOutput();
    EXPECT_FALSE(stillPlaying) << "the device never pulled the mixer";
    EXPECT_FALSE(SdlAudioOutputRunning());
    EXPECT_FALSE(mixer.deviceDriven());
}

TEST(SdlAudioOutputTest, NoDeviceLogsOneLineAndTheGameRunsSilent)
{
    AudioDriver driver("no-such-driver");
    LogCapture log;
    EXPECT_FALSE(StartSdlAudioOutput());
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("the game runs silent"));
    EXPECT_FALSE(SdlAudioOutputRunning());
    EXPECT_FALSE(AudioMixer::Shared().deviceDriven()); // the frames keep timing playback
    StopSdlAudioOutput();                                // harmless when never started
}

} // namespace
} // namespace bd
#endif
