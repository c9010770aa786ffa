/*
 * Drives audio sources through a real Engine and the process-wide AudioMixer, and checks play
 * state, voice counts, mixed samples and recorded plays. While the mixer is not device driven, the
 * frames run by Step move playback on, so these tests need no sound device. A test usually builds
 * its source with MakeSource, acts on it, steps some frames and then asks the source, the mixer or
 * the recorder what happened. The mixer and the time scale outlive a test, so SetUp resets the
 * mixer and the one test that changes the time scale puts it back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/ads/Ads.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioRecorder.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "tests/support/AudioTestSupport.h"
#include "tests/support/FrameTime.h"

namespace bd {
namespace {

using test::ConstantClip;
using test::kRate;
using test::MixLeft;

using test::kFrame;

// An engine with one source on an object named "Speaker", and the shared mixer left
// as a fresh run has it.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The mixer is shared by the whole process, so mute, gain and clock could otherwise carry
        // over from an earlier test.
        AudioMixer::Shared().SetMuted(false);
        AudioMixer::Shared().SetMasterGain(1.0f);
        AudioMixer::Shared().SetDeviceDriven(false);
    }
    void TearDown() override
    {
        // Members are destroyed in reverse order, which would take the clips before the engine
        // whose sources point at them. Resetting here ends the engine first and lets the voice
        // count be checked afterwards. The engine reference must not be used past this line.
        engineHolder_.reset(); // frees every source
        EXPECT_EQ(AudioMixer::Shared().activeVoiceCount(), 0) << "a voice outlived its source";
    }

    AudioSource& MakeSource(const AudioClip* clip, bool playOnAwake = false, bool loop = false,
                            const char* name = "Speaker")
    {
        GameObject& object = engine.activeScene().CreateGameObject(name);
        // The awake group holds back waking until the clip and flags are set, so play on awake has
        // a clip to start. With playOnAwake true the source is already playing on return, before
        // any Step.
        engine.BeginAwakeGroup();
        AudioSource& source = *object.AddComponent<AudioSource>();
        source.setClip(clip);
        source.setPlayOnAwake(playOnAwake);
        source.setLoop(loop);
        engine.EndAwakeGroup();
        return source;
    }
    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            engine.Step(kFrame);
        }
    }

    // Declared ahead of the engine, so it exists before the first source can play and is destroyed
    // after the last one.
    AudioRecorder recorder;
    std::unique_ptr<Engine> engineHolder_ = std::make_unique<Engine>();
    // Bound to the object engineHolder_ owns, so it has to be declared after it.
    Engine& engine = *engineHolder_;
    const AudioClip tenth = ConstantClip("tenth", 0.25f, kRate / 10);
    const AudioClip long_ = ConstantClip("long", 0.25f, kRate * 10);
};

TEST_F(AudioSourceTest, HeadlessPlaybackEndsWithTheFramesThatCoverTheClip)
{
    AudioSource& source = MakeSource(&tenth);
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    // Five frames fall short of the 0.1 s clip and the sixth brings the total to 100 ms, which
    // ends it.
    Step(5); // 83 ms of 100
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 5 * kFrame, 1e-4);
    Step(1);
    EXPECT_FALSE(source.isPlaying());
    // A source that has run out reports time 0, not the clip's length.
    EXPECT_EQ(source.time(), 0.0f);
}

TEST_F(AudioSourceTest, PausedGameTimeDoesNotHoldSound)
{
    AudioSource& source = MakeSource(&tenth);
    source.Play();
    // Six frames still cover the 0.1 s clip at time scale 0, because playback follows the real
    // frame length and not the scaled one.
    Time::SetTimeScale(0.0f);
    Step(6);
    // The scale is static state that SetUp does not reset, so it is restored before the check.
    Time::SetTimeScale(1.0f);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsAndUnPauseGoesOnStopEnds)
{
    AudioSource& source = MakeSource(&long_, false, true);
    source.Play();
    source.PlayOneShot(&long_);
    Step(30);
    // About 0.5 s into a 10 s clip, so neither voice can run out during the 90 frames of this
    // test.
    const float heldAt = source.time();
    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    Step(30);
    EXPECT_FLOAT_EQ(source.time(), heldAt);
    source.UnPause();
    EXPECT_TRUE(source.isPlaying());
    Step(30);
    EXPECT_NEAR(source.time(), heldAt + 30 * kFrame, 1e-3);

    source.Play(); // from the beginning again
    EXPECT_EQ(source.time(), 0.0f);
    // One voice for the restarted clip and one for the one-shot: Play replaces the clip's own
    // voice and leaves the one-shot alone.
    EXPECT_EQ(AudioMixer::Shared().activeVoiceCount(), 2);

    source.Stop(); // the one-shot too
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(AudioMixer::Shared().activeVoiceCount(), 0);
}

TEST_F(AudioSourceTest, VolumeReachesPlayingOneShotsAtOnce)
{
    AudioSource& source = MakeSource(nullptr);
    source.setVolume(1.0f);
    source.PlayOneShot(&long_, 0.5f);
    source.PlayOneShot(&long_);
    // Voices add up, each as sample times source volume times one-shot scale: 0.25 * 1 * 0.5 =
    // 0.125 plus 0.25 * 1 * 1 = 0.25.
    EXPECT_FLOAT_EQ(MixLeft(AudioMixer::Shared(), 4)[3], 0.125f + 0.25f);
    source.setVolume(0.4f);
    // At volume 0.4 the same voices give 0.25 * 0.4 * 0.5 = 0.05 and 0.25 * 0.4 = 0.1. Index 0 is
    // the first sample mixed after the change, so there must be no ramp towards the new volume.
    EXPECT_FLOAT_EQ(MixLeft(AudioMixer::Shared(), 4)[0], 0.05f + 0.1f);
    source.setMute(true);
    EXPECT_EQ(MixLeft(AudioMixer::Shared(), 4)[0], 0.0f);
    // Mute only brings the output to zero; the voices stay alive and are heard again at their
    // former level.
    EXPECT_TRUE(source.isPlaying());
    source.setMute(false);
    EXPECT_FLOAT_EQ(MixLeft(AudioMixer::Shared(), 4)[0], 0.05f + 0.1f);
    // Volume is clamped to at most 1.
    source.setVolume(7.0f);
    EXPECT_EQ(source.volume(), 1.0f);
    source.Stop();
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheOldOne)
{
    AudioSource& source = MakeSource(&long_, true, true);
    source.PlayOneShot(&long_);
    source.setClip(&tenth);
    // Two voices were playing. The old clip's voice ends and the new clip does not start by
    // itself, or the count would still be 2.
    EXPECT_EQ(AudioMixer::Shared().activeVoiceCount(), 1); // the one-shot goes on
    source.Stop();
}

TEST_F(AudioSourceTest, PlayOnAwakeFollowsEnableAndDisableStops)
{
    AudioSource& source = MakeSource(&long_, true, true);
    EXPECT_TRUE(source.isPlaying());
    source.gameObject().SetActive(false);
    EXPECT_FALSE(source.isPlaying());
    source.gameObject().SetActive(true);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0f);
    source.setEnabled(false);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, MisuseIsRefusedWithAWarningThatSaysWhy)
{
    LogCapture log;
    AudioSource& source = MakeSource(nullptr);
    source.Play();
    EXPECT_TRUE(log.contains("'Speaker': Play without a clip"));
    source.PlayOneShot(nullptr);
    EXPECT_TRUE(log.contains("'Speaker': PlayOneShot without a clip"));
    source.setClip(&tenth);
    source.gameObject().SetActive(false);
    source.Play();
    EXPECT_TRUE(log.contains("'Speaker': Play on a disabled or inactive source"));
    // One warning for each refused call; setting the clip and deactivating the object add none.
    EXPECT_EQ(log.count(LogLevel::Warning), 3);
    // A refused play never reaches the recorder.
    EXPECT_TRUE(recorder.records().empty());
}

// A button's jingle starts a scene load that takes its source away; the jingle must be
// heard to its end while the source's own clip (music, a loop) stops with it.
TEST_F(AudioSourceTest, DestroyingTheObjectStopsItsClipButLetsOneShotsFinish)
{
    // Starts two voices: the looping clip through play on awake, then the one-shot. Only the first
    // is tied to the life of the object.
    AudioSource& source = MakeSource(&long_, true, true);
    source.PlayOneShot(&tenth);
    Destroy(&source.gameObject());
    Step(1);
    EXPECT_EQ(AudioMixer::Shared().activeVoiceCount(), 1) << "only the one-shot plays on";
    Step(6); // the 0.1 s one-shot has ended by the seventh frame
    EXPECT_EQ(AudioMixer::Shared().activeVoiceCount(), 0);
}

TEST_F(AudioSourceTest, ASceneLoadLetsOneShotsFinishAndShutdownEndsThem)
{
    engine.RegisterScene("Next", 1, [](Scene&) {});
    AudioSource& source = MakeSource(&long_, true, true);
    source.PlayOneShot(&long_);
    source.PlayOneShot(&long_);
    SceneManager::LoadScene("Next");
    // Two frames are about 33 ms of a 10 s clip, so the one-shots cannot have run out by the end
    // of the test; only the engine's shutdown in TearDown ends them.
    Step(2);
    EXPECT_EQ(AudioMixer::Shared().activeVoiceCount(), 2) << "both one-shots outlive the scene";
    // Nothing of the old scene can pause or stop them now; the engine going ends them
    // (TearDown checks that no voice is left).
}

TEST_F(AudioSourceTest, DeactivatingOrDisablingStillStopsOneShots)
{
    AudioSource& source = MakeSource(&long_);
    source.PlayOneShot(&long_);
    source.gameObject().SetActive(false);
    EXPECT_EQ(AudioMixer::Shared().activeVoiceCount(), 0);
    // This source does not play on awake, so waking it starts nothing and the disable check needs
    // a fresh one-shot.
    source.gameObject().SetActive(true);
    source.PlayOneShot(&long_);
    source.setEnabled(false);
    EXPECT_EQ(AudioMixer::Shared().activeVoiceCount(), 0);
}

TEST_F(AudioSourceTest, APausedOneShotEndsWithItsObject)
{
    AudioSource& source = MakeSource(&long_);
    source.PlayOneShot(&long_);
    source.Pause();
    Destroy(&source.gameObject());
    Step(1);
    // The one-shot had nearly 10 s left, so it ends because its object went while it was paused.
    // One that is not paused would play on.
    EXPECT_EQ(AudioMixer::Shared().activeVoiceCount(), 0) << "no one is left to unpause it";
}

TEST_F(AudioSourceTest, RecorderSeesEveryPlayWithItsVolume)
{
    AudioSource& music = MakeSource(&long_, true, true, "Music");
    // Moves the frame counter to 3, so the plays of the two sources can be told apart by frame.
    Step(3);
    AudioSource& effects = MakeSource(nullptr, false, false, "Effects");
    effects.setVolume(0.5f);
    effects.PlayOneShot(&tenth, 0.5f);
    effects.setMute(true);
    effects.PlayOneShot(&tenth);
    effects.setMute(false);
    effects.setClip(&tenth);
    effects.Play();

    struct Expected {
        const char* clip;
        const char* source;
        float volume;
        AudioPlayKind kind;
        int frame;
    };
    // Volume is what the play starts with: 0.5 * 0.5 = 0.25 for the first one-shot, 0 for the
    // muted one, which is still recorded, and 0.5 for the clip's own Play.
    const Expected expected[] = {
        {"long", "Music", 1.0f, AudioPlayKind::Loop, 0},
        {"tenth", "Effects", 0.25f, AudioPlayKind::OneShot, 3},
        {"tenth", "Effects", 0.0f, AudioPlayKind::OneShot, 3},
        {"tenth", "Effects", 0.5f, AudioPlayKind::Once, 3},
    };
    ASSERT_EQ(recorder.records().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const AudioPlayRecord& r = recorder.records()[i];
        EXPECT_EQ(r.clip, expected[i].clip) << i;
        EXPECT_EQ(r.source, expected[i].source) << i;
        EXPECT_FLOAT_EQ(r.volume, expected[i].volume) << i;
        EXPECT_EQ(r.kind, expected[i].kind) << i;
        EXPECT_EQ(r.frame, expected[i].frame) << i;
    }
    EXPECT_NEAR(recorder.records()[1].time, 3 * kFrame, 1e-6);
    EXPECT_EQ(recorder.count("tenth"), 3u);
    EXPECT_EQ(recorder.last("tenth")->kind, AudioPlayKind::Once);
    EXPECT_EQ(recorder.last("nothing"), nullptr);

    {
        AudioRecorder inner; // the newest recorder takes the records
        effects.PlayOneShot(&tenth);
        EXPECT_EQ(inner.records().size(), 1u);
    }
    // Still four: the play made while the inner recorder lived went to that one alone.
    EXPECT_EQ(recorder.records().size(), std::size(expected));
    music.Stop();
    effects.Stop();
}

TEST_F(AudioSourceTest, AFullScreenAdSilencesTheGameUntilItCloses)
{
    SimulatedAdNetwork network;
    // A certain fill and no load delay make the ad ready after a single Pump. It then stays up
    // until CloseCurrentAd.
    network.setDefaultFillRate(1.0f);
    network.setDefaultLoadDelay(0.0f);
    network.setPlayerClosesAds(true);
    network.SetSdkKey("test-key");
    network.Initialize();
    Ads::Install(&network);
    network.LoadInterstitial("inter");
    network.Pump(0.1f);
    ASSERT_TRUE(network.IsInterstitialReady("inter"));

    AudioSource& music = MakeSource(&long_, true, true);
    Step(1);
    EXPECT_FALSE(AudioMixer::Shared().muted());
    network.ShowInterstitial("inter");
    network.Pump(0.1f);
    ASSERT_TRUE(network.isShowingFullscreen());
    // The mute is read only after a Pump, which advances the network, and a Step, which gives the
    // engine a frame.
    Step(1);
    EXPECT_TRUE(AudioMixer::Shared().muted());
    EXPECT_EQ(MixLeft(AudioMixer::Shared(), 4)[0], 0.0f);
    EXPECT_TRUE(music.isPlaying()); // silent, not stopped

    network.CloseCurrentAd();
    network.Pump(0.1f);
    Step(1);
    EXPECT_FALSE(AudioMixer::Shared().muted());
    EXPECT_FLOAT_EQ(MixLeft(AudioMixer::Shared(), 4)[0], 0.25f);
    // Install was given the address of a local, so it must be cleared before network goes out of
    // scope.
    Ads::Install(nullptr);
    music.Stop();
}

TEST_F(AudioSourceTest, DeviceClockTakesOverFromTheFrames)
{
    AudioSource& source = MakeSource(&tenth);
    source.Play();
    AudioMixer::Shared().SetDeviceDriven(true);
    Step(30);
    EXPECT_TRUE(source.isPlaying()); // no device pulled: nothing played yet
    // Room for 0.1 s in two channels, hence the factor 2; Mix takes its length in frames, not in
    // floats.
    std::vector<float> buffer(static_cast<std::size_t>(kRate / 10) * 2);
    // Mixing exactly the clip's length ends it, which the 30 frames before could not do.
    AudioMixer::Shared().Mix(buffer.data(), kRate / 10, kRate);
    EXPECT_FALSE(source.isPlaying());
    AudioMixer::Shared().SetDeviceDriven(false);
}

} // namespace
} // namespace bd
