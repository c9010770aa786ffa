#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <thread>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/engine/Log.h"
#include "tests/support/AudioTestSupport.h"

namespace bd {
namespace {

using test::ConstantClip;
using test::kRate;
using test::MixLeft;
using test::RampClip;

TEST(AudioMixerTest, OverlappingOneShotsMixToTheirSum)
{
    const AudioClip a = RampClip("a", 300, 0.01f, 0.001f);
    const AudioClip b = RampClip("b", 200, -0.2f, 0.0005f);
    // Each clip is first mixed alone in its own mixer, so the sum is compared with the mixer's own
    // output and not with a formula.
    std::vector<float> alone[2];
    const AudioClip* clips[2] = {&a, &b};
    for (int i = 0; i < 2; ++i) {
        AudioMixer mixer;
        mixer.PlayOneShot(mixer.NewSourceId(), *clips[i], 0.8f, 0.5f);
        alone[i] = MixLeft(mixer, 400);
    }
    AudioMixer mixer;
    const AudioSourceId source = mixer.NewSourceId();
    mixer.PlayOneShot(source, a, 0.8f, 0.5f);
    mixer.PlayOneShot(source, b, 0.8f, 0.5f); // same source: overlaps, does not replace
    std::vector<float> stereo(400 * 2);
    mixer.Mix(stereo.data(), 400, kRate);

    for (int i = 0; i < 400; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // Both clips sound up to frame 199, only the first up to 299, and neither after that, so
        // the sum is also checked across both endings.
        ASSERT_FLOAT_EQ(stereo[k * 2], alone[0][k] + alone[1][k]) << "frame " << i;
        ASSERT_FLOAT_EQ(stereo[k * 2 + 1], stereo[k * 2]) << "frame " << i;
    }
    // The two gains multiply: 0.8 * 0.5 = 0.4, so the first sample of 0.01 comes out as 0.004.
    EXPECT_FLOAT_EQ(alone[0][0], 0.01f * 0.4f);
    EXPECT_EQ(alone[1][250], 0.0f); // b had ended
    EXPECT_FALSE(mixer.IsSourcePlaying(source));
}

// The output stage lifts the mix to the game's loudness and limits its peaks: a quiet
// clip comes out louder by the gain, a loud one never past the ceiling, and the gain
// comes back after the loud part.
TEST(AudioMixerTest, TheOutputStageLiftsTheMixAndLimitsItsPeaks)
{
    struct Case {
        float level;    // the clip's constant sample
        float expected; // what the device gets once settled
    };
    const float lift = std::pow(10.0f, 10.0f / 20.0f);
    const Case cases[] = {{0.05f, 0.05f * lift}, {0.2f, 0.5f}, {0.9f, 0.5f}, {-0.9f, -0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        AudioMixer mixer;
        mixer.SetOutputStage(10.0f, 0.5f, 0.05f);
        const AudioClip clip = ConstantClip("c", c.level, kRate);
        mixer.PlayMain(mixer.NewSourceId(), clip, 1.0f, true);
        const std::vector<float> left = MixLeft(mixer, 2000);
        float loudest = 0.0f;
        for (float sample : left) {
            loudest = std::max(loudest, std::fabs(sample));
        }
        EXPECT_LE(loudest, 0.5f + 1e-6f) << "never past the ceiling";
        EXPECT_NEAR(left.back(), c.expected, 1e-3f);
    }

    // After a loud stretch the limiter lets go within its release.
    AudioMixer mixer;
    mixer.SetOutputStage(0.0f, 0.5f, 0.01f);
    const AudioClip loud = ConstantClip("loud", 0.9f, 100);
    const AudioClip quiet = ConstantClip("quiet", 0.1f, kRate);
    mixer.PlayOneShot(mixer.NewSourceId(), loud, 1.0f, 1.0f);
    MixLeft(mixer, 100);
    mixer.PlayMain(mixer.NewSourceId(), quiet, 1.0f, true);
    const std::vector<float> after = MixLeft(mixer, kRate / 5);
    EXPECT_NEAR(after.back(), 0.1f, 1e-3f) << "back to full gain";
}

TEST(AudioMixerTest, LoopWrapsWithoutAGapOrStopping)
{
    const AudioClip clip = RampClip("loop", 100, 0.0f, 0.005f);
    AudioMixer mixer;
    const AudioSourceId source = mixer.NewSourceId();
    mixer.PlayMain(source, clip, 1.0f, true);
    // Uneven buffers, so wraps fall inside buffers and on their edges.
    std::vector<float> heard;
    // The buffers end at frames 37, 137, 200, 451 and 501: the third ends exactly on a wrap, and
    // the fourth holds two wraps, at 300 and 400.
    for (int frames : {37, 100, 63, 251, 50}) {
        const std::vector<float> part = MixLeft(mixer, frames);
        heard.insert(heard.end(), part.begin(), part.end());
    }
    for (std::size_t i = 0; i < heard.size(); ++i) {
        // Neighbouring samples of a ramp differ, so one skipped or repeated at a wrap shows up.
        ASSERT_FLOAT_EQ(heard[i], clip.samples()[i % 100]) << "frame " << i;
    }
    EXPECT_TRUE(mixer.IsSourcePlaying(source));
    // The time is the place within the loop, not the total played: 501 % 100 leaves one sample, 1
    // / kRate seconds.
    EXPECT_NEAR(mixer.SourceTime(source), (heard.size() % 100) / double(kRate), 1e-9);
}

TEST(AudioMixerTest, AClipThatEndsFreesItsVoice)
{
    const AudioClip clip = ConstantClip("tap", 0.25f, 100);
    AudioMixer mixer;
    const AudioSourceId source = mixer.NewSourceId();
    mixer.PlayMain(source, clip, 1.0f, false);
    // Fifty frames more than the clip has, so frame 99 is its last sample and frame 100 the first
    // silent one.
    const std::vector<float> heard = MixLeft(mixer, 150);
    EXPECT_FLOAT_EQ(heard[99], 0.25f);
    EXPECT_EQ(heard[100], 0.0f);
    EXPECT_FALSE(mixer.IsSourcePlaying(source));
    EXPECT_EQ(mixer.activeVoiceCount(), 0);
    // Once the clip has ended the time reads zero, not the clip's length.
    EXPECT_EQ(mixer.SourceTime(source), 0.0);
}

// The device pulls the mix in the window: a one-shot let go by its source (its scene
// unloaded) is still heard sample for sample to its end, and the source's own clip is not.
TEST(AudioMixerTest, AReleasedOneShotIsMixedToItsEndAndTheMainClipStops)
{
    const AudioClip jingle = ConstantClip("jingle", 0.25f, 100);
    const AudioClip music = ConstantClip("music", 0.5f, 1000);
    AudioMixer mixer;
    const AudioSourceId source = mixer.NewSourceId();
    mixer.PlayMain(source, music, 1.0f, true);
    mixer.PlayOneShot(source, jingle, 1.0f, 1.0f);
    // Music at 0.5 and the jingle at 0.25 add up to 0.75.
    EXPECT_FLOAT_EQ(MixLeft(mixer, 20)[19], 0.75f);
    mixer.ReleaseSource(source);
    EXPECT_FALSE(mixer.IsSourcePlaying(source)) << "no source owns the jingle any more";
    EXPECT_TRUE(mixer.IsClipPlaying(jingle));
    EXPECT_FALSE(mixer.IsClipPlaying(music));
    const std::vector<float> heard = MixLeft(mixer, 100);
    EXPECT_FLOAT_EQ(heard[0], 0.25f);
    EXPECT_FLOAT_EQ(heard[79], 0.25f);
    // The jingle had played 20 of its 100 frames before the release, so 80 remain and index 79 is
    // the last one heard.
    EXPECT_EQ(heard[80], 0.0f);
    EXPECT_EQ(mixer.activeVoiceCount(), 0);

    mixer.PlayOneShot(source, jingle, 1.0f, 1.0f);
    mixer.ReleaseSource(source);
    // Released voices otherwise hold their place in the pool until their clip runs out, and no
    // source is left through which to stop them.
    mixer.StopReleased();
    EXPECT_EQ(mixer.activeVoiceCount(), 0) << "shutting down ends the released voices";
}

struct RateCase {
    int clipRate;
    int outputRate;
};

class AudioMixerRateTest : public ::testing::TestWithParam<RateCase> {};

// A clip lasts its own length whatever rate the device runs at.
TEST_P(AudioMixerRateTest, ClipLastsItsLengthAtAnyOutputRate)
{
    const RateCase c = GetParam();
    // A tenth of a second of samples: at 22050 Hz that is 2205, which must last 4800 frames on a
    // 48000 Hz output.
    const AudioClip clip = ConstantClip("second", 0.5f, static_cast<std::size_t>(c.clipRate) / 10, c.clipRate);
    AudioMixer mixer;
    const AudioSourceId source = mixer.NewSourceId();
    mixer.PlayMain(source, clip, 1.0f, false);
    const int expectedFrames = c.outputRate / 10;
    const std::vector<float> heard = MixLeft(mixer, expectedFrames + 2, c.outputRate);
    // Looks two frames before the expected end and one after it, which leaves room for rounding
    // where the rates do not divide evenly.
    EXPECT_FLOAT_EQ(heard[static_cast<std::size_t>(expectedFrames - 2)], 0.5f);
    EXPECT_EQ(heard[static_cast<std::size_t>(expectedFrames + 1)], 0.0f);
    EXPECT_FALSE(mixer.IsSourcePlaying(source));
}

// The pairs cover equal rates, an output slower than the clip, one exactly twice as fast, and
// faster ones with uneven ratios.
INSTANTIATE_TEST_SUITE_P(Rates, AudioMixerRateTest,
                         ::testing::Values(RateCase{48000, 48000}, RateCase{48000, 44100}, RateCase{48000, 96000},
                                           RateCase{22050, 48000}, RateCase{44100, 48000}));

TEST(AudioMixerTest, UpsamplingInterpolatesBetweenSamples)
{
    // At half the output rate each output frame moves on by half a sample. Frame 3 falls midway
    // between samples 1 and 2, 0.1 and 0.2, and must give 0.15.
    const AudioClip clip = RampClip("ramp", 8, 0.0f, 0.1f, kRate / 2);
    AudioMixer mixer;
    mixer.PlayMain(mixer.NewSourceId(), clip, 1.0f, false);
    const std::vector<float> heard = MixLeft(mixer, 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(heard[static_cast<std::size_t>(i)], 0.05f * static_cast<float>(i), 1e-6f) << "frame " << i;
    }
}

TEST(AudioMixerTest, GainChangesReachVoicesAlreadyPlaying)
{
    const AudioClip clip = ConstantClip("dc", 0.25f, 1000);
    AudioMixer mixer;
    const AudioSourceId source = mixer.NewSourceId();
    const AudioSourceId other = mixer.NewSourceId();
    mixer.PlayMain(source, clip, 1.0f, true);
    mixer.PlayOneShot(source, clip, 1.0f, 0.5f);
    mixer.PlayOneShot(other, clip, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(MixLeft(mixer, 10)[9], 0.25f + 0.125f + 0.25f);
    mixer.SetSourceGain(source, 0.2f); // the one-shot keeps its own half on top
    // The new gain replaces the source's old one for both of its voices: 0.25 * 0.2 = 0.05 for the
    // main clip and half of that, 0.025, for the one-shot. The other source keeps its 0.25.
    EXPECT_FLOAT_EQ(MixLeft(mixer, 10)[0], 0.05f + 0.025f + 0.25f);
    mixer.SetSourceGain(source, 0.0f);
    EXPECT_FLOAT_EQ(MixLeft(mixer, 10)[0], 0.25f);
    EXPECT_TRUE(mixer.IsSourcePlaying(source)); // silent is not stopped
}

TEST(AudioMixerTest, MutedMixerIsSilentButKeepsTime)
{
    const AudioClip clip = RampClip("ramp", 1000, 0.0f, 0.0005f);
    AudioMixer mixer;
    mixer.PlayMain(mixer.NewSourceId(), clip, 1.0f, false);
    mixer.SetMuted(true);
    for (float sample : MixLeft(mixer, 100)) {
        ASSERT_EQ(sample, 0.0f);
    }
    mixer.SetMuted(false);
    mixer.SetMasterGain(0.5f);
    // The 100 muted frames still moved the voice on, so the next sample is number 100, 0.05,
    // halved by the master gain to 0.025.
    EXPECT_FLOAT_EQ(MixLeft(mixer, 1)[0], clip.samples()[100] * 0.5f);
}

TEST(AudioMixerTest, PausedVoicesHoldTheirPlace)
{
    const AudioClip clip = RampClip("ramp", 1000, 0.0f, 0.0005f);
    AudioMixer mixer;
    const AudioSourceId source = mixer.NewSourceId();
    mixer.PlayMain(source, clip, 1.0f, false);
    // Mixed only to move the voice on to sample 10; the output is not needed.
    MixLeft(mixer, 10);
    mixer.SetSourcePaused(source, true);
    // A paused source counts as not playing although its voice and place are kept.
    EXPECT_FALSE(mixer.IsSourcePlaying(source));
    EXPECT_EQ(MixLeft(mixer, 50)[0], 0.0f);
    // A second is far longer than this clip, so a paused voice that followed the clock would have
    // ended here.
    mixer.Advance(1.0);
    mixer.SetSourcePaused(source, false);
    EXPECT_FLOAT_EQ(MixLeft(mixer, 1)[0], clip.samples()[10]);
}

TEST(AudioMixerTest, AdvanceEndsClipsAndWrapsLoops)
{
    const AudioClip clip = ConstantClip("tenth", 0.1f, kRate / 10);
    AudioMixer mixer;
    const AudioSourceId once = mixer.NewSourceId();
    const AudioSourceId looped = mixer.NewSourceId();
    mixer.PlayMain(once, clip, 1.0f, false);
    mixer.PlayMain(looped, clip, 1.0f, true);
    // Just short of the clip's 0.1 seconds. The next step brings the total to 0.101, which ends
    // the first source and wraps the looping one to 0.001.
    mixer.Advance(0.099);
    EXPECT_TRUE(mixer.IsSourcePlaying(once));
    mixer.Advance(0.002);
    EXPECT_FALSE(mixer.IsSourcePlaying(once));
    EXPECT_TRUE(mixer.IsSourcePlaying(looped));
    EXPECT_NEAR(mixer.SourceTime(looped), 0.001, 1e-9);
}

TEST(AudioMixerTest, FullPoolGivesUpItsOldestOneShot)
{
    // Time never moves in this test, so no voice ends by itself and each play beyond the capacity
    // has to take one over.
    const AudioClip music = ConstantClip("music", 0.0f, 10000);
    const AudioClip tap = ConstantClip("tap", 0.0f, 10000);
    AudioMixer mixer;
    const AudioSourceId musicSource = mixer.NewSourceId();
    ASSERT_TRUE(mixer.PlayMain(musicSource, music, 1.0f, true));
    std::vector<AudioSourceId> taps;
    // One fewer than the capacity, because the music already holds a voice.
    for (int i = 0; i < AudioMixer::kVoiceCapacity - 1; ++i) {
        taps.push_back(mixer.NewSourceId());
        ASSERT_TRUE(mixer.PlayOneShot(taps.back(), tap, 1.0f, 1.0f));
    }
    ASSERT_EQ(mixer.activeVoiceCount(), AudioMixer::kVoiceCapacity);

    const AudioSourceId late = mixer.NewSourceId();
    EXPECT_TRUE(mixer.PlayOneShot(late, tap, 1.0f, 1.0f));
    EXPECT_TRUE(mixer.PlayMain(mixer.NewSourceId(), music, 1.0f, false)); // a source's clip may take one too

    // The late one-shot took the voice of taps[0] and the main clip that of taps[1], oldest first.
    // Each tap has its own source, so the checks below can tell which voices went.
    EXPECT_EQ(mixer.stolenVoiceCount(), 2u);
    EXPECT_FALSE(mixer.IsSourcePlaying(taps[0]));
    EXPECT_FALSE(mixer.IsSourcePlaying(taps[1]));
    EXPECT_TRUE(mixer.IsSourcePlaying(taps[2]));
    EXPECT_TRUE(mixer.IsSourcePlaying(late));
    EXPECT_TRUE(mixer.IsSourcePlaying(musicSource)); // a main clip is never stolen
    EXPECT_EQ(mixer.activeVoiceCount(), AudioMixer::kVoiceCapacity);
}

TEST(AudioMixerTest, PoolFullOfSourceClipsRefusesWithAWarning)
{
    const AudioClip music = ConstantClip("music", 0.0f, 10000);
    AudioMixer mixer;
    for (int i = 0; i < AudioMixer::kVoiceCapacity; ++i) {
        // Main clips only, all looping: none ends and there is no one-shot to give up.
        ASSERT_TRUE(mixer.PlayMain(mixer.NewSourceId(), music, 1.0f, true));
    }
    // Created after the pool is full, so the count covers just the two refused plays, one warning
    // each.
    LogCapture log;
    EXPECT_FALSE(mixer.PlayMain(mixer.NewSourceId(), music, 1.0f, true));
    EXPECT_FALSE(mixer.PlayOneShot(mixer.NewSourceId(), music, 1.0f, 1.0f));
    EXPECT_EQ(log.count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.contains("'music' was not played"));
    EXPECT_EQ(mixer.activeVoiceCount(), AudioMixer::kVoiceCapacity);
}

TEST(AudioMixerTest, RestartingAMainClipKeepsOneVoice)
{
    const AudioClip clip = RampClip("ramp", 1000, 0.0f, 0.0005f);
    AudioMixer mixer;
    const AudioSourceId source = mixer.NewSourceId();
    mixer.PlayMain(source, clip, 1.0f, false);
    MixLeft(mixer, 300);
    // A main clip replaces the source's earlier one, where a one-shot would have been added beside
    // it.
    mixer.PlayMain(source, clip, 1.0f, false);
    EXPECT_EQ(mixer.activeVoiceCount(), 1);
    // The second frame must be sample 1; a voice that carried on from before would give sample
    // 301.
    EXPECT_FLOAT_EQ(MixLeft(mixer, 2)[1], clip.samples()[1]);
}

// The device thread mixes while the main thread starts, stops and turns sources; no
// voice may outlive its stop, whatever the interleaving (run under TSan to see races).
TEST(AudioMixerTest, MainThreadChangesWhileTheDeviceMixes)
{
    const AudioClip clip = RampClip("ramp", 4800, 0.0f, 0.0001f);
    AudioMixer mixer;
    std::atomic<bool> done{false};
    std::thread device([&] {
        std::vector<float> buffer(256 * 2);
        while (!done.load()) {
            mixer.Mix(buffer.data(), 256, kRate);
            for (float sample : buffer) {
                // A failed ASSERT returns from this lambda only, which ends the thread, and the
                // join below still works.
                ASSERT_LE(sample, 1.0f);
                ASSERT_GE(sample, -1.0f);
            }
        }
    });
    std::vector<AudioSourceId> sources;
    for (int i = 0; i < 8; ++i) {
        sources.push_back(mixer.NewSourceId());
    }
    for (int round = 0; round < 3000; ++round) {
        // Eight sources and five operations share no factor, so within 40 rounds each source meets
        // each operation.
        const AudioSourceId source = sources[static_cast<std::size_t>(round) % sources.size()];
        switch (round % 5) {
        case 0: mixer.PlayMain(source, clip, 0.5f, round % 2 == 0); break;
        case 1: mixer.PlayOneShot(source, clip, 0.5f, 0.5f); break;
        case 2: mixer.SetSourceGain(source, 0.1f); break;
        // Both directions occur: round 3 pauses its source and round 8 resumes one.
        case 3: mixer.SetSourcePaused(source, round % 3 == 0); break;
        default: mixer.StopSource(source); break;
        }
    }
    // Stops every source while the device thread is still mixing, so a stop can land in the middle
    // of a mix.
    for (AudioSourceId source : sources) {
        mixer.StopSource(source);
    }
    // A mix still in flight must not bring a stopped voice back when it writes back.
    EXPECT_EQ(mixer.activeVoiceCount(), 0);
    done = true;
    device.join();
    // Counted again after the join, when no mix can be running, so the very last write-back is
    // covered too.
    EXPECT_EQ(mixer.activeVoiceCount(), 0);
}

} // namespace
} // namespace bd

namespace bd {
namespace {

// A clip rendered on first use, counting its renders.
struct LazyClip {
    // The render callback keeps a pointer to this struct to count here, so the struct must stay
    // where it was built; the atomic member already rules out copying it.
    std::atomic<int> renders{0};
    AudioClip clip;
    // The planned count is the length the clip can state before it is rendered, or nullopt if
    // unknown. The flag is held by reference, so a test can allow rendering later, and it must
    // outlive the clip.
    LazyClip(std::size_t count, std::optional<std::size_t> planned, bool& mayRender)
        : clip("lazy", test::kRate,
               [this, count, &mayRender] {
                   // A render at the wrong time fails the test but still returns samples, so the
                   // test runs on.
                   EXPECT_TRUE(mayRender) << "rendered before anyone needed the samples";
                   ++renders;
                   return std::vector<float>(count, 0.5f);
               },
               planned)
    {
    }
};

// Played where no device pulls the samples, a lazy clip is timed without being made:
// a one-shot of known length ends on time, a loop of unknown length runs on.
TEST(AudioMixerTest, PlaybackWithoutADeviceNeverRendersALazyClip)
{
    bool mayRender = false;
    LazyClip effect(480, 480, mayRender);
    LazyClip loop(1000, std::nullopt, mayRender);
    AudioMixer mixer;
    const AudioSourceId a = mixer.NewSourceId();
    const AudioSourceId b = mixer.NewSourceId();
    mixer.PlayMain(a, effect.clip, 1.0f, false);
    mixer.PlayMain(b, loop.clip, 1.0f, true);
    mixer.Advance(0.009);
    EXPECT_TRUE(mixer.IsSourcePlaying(a));
    mixer.Advance(0.002); // 11 ms > 480 samples at 48 kHz
    EXPECT_FALSE(mixer.IsSourcePlaying(a));
    // With its length unknown, the loop's wraps cannot be worked out yet; the elapsed time has to
    // be kept until someone asks.
    mixer.Advance(100.0);
    EXPECT_TRUE(mixer.IsSourcePlaying(b));
    EXPECT_EQ(effect.renders, 0);
    EXPECT_EQ(loop.renders, 0);

    // Asking for the loop's time needs its length: now, and only now, it is made.
    mayRender = true;
    // The three steps add up to 100.011 seconds, or 4800528 samples at 48 kHz; modulo the loop's
    // 1000 that leaves 528, which is 0.011 seconds.
    const double expected = std::fmod(100.011 * test::kRate, 1000.0) / test::kRate;
    EXPECT_NEAR(mixer.SourceTime(b), expected, 1e-6);
    EXPECT_EQ(loop.renders, 1);
}

// The device side never makes a clip: one not ready yet is silent but keeps its time,
// and sounds from where it would have been once it is ready.
TEST(AudioMixerTest, AClipNotMadeYetIsSilentButOnTime)
{
    bool mayRender = false;
    LazyClip clip(1000, 1000, mayRender);
    AudioMixer mixer;
    const AudioSourceId source = mixer.NewSourceId();
    mixer.PlayMain(source, clip.clip, 1.0f, false);
    for (float sample : MixLeft(mixer, 300)) {
        ASSERT_EQ(sample, 0.0f);
    }
    // Pulling 300 frames must not have rendered the clip, even though its samples were wanted.
    EXPECT_EQ(clip.renders, 0);
    EXPECT_NEAR(mixer.SourceTime(source), 300.0 / kRate, 1e-9);

    mayRender = true;
    // Asking for the samples renders the clip here, on the test's own thread, so the next mix
    // finds it ready.
    ASSERT_EQ(clip.clip.samples().size(), 1000u);
    const std::vector<float> heard = MixLeft(mixer, 800);
    EXPECT_FLOAT_EQ(heard[0], 0.5f);
    // The voice resumes at sample 300, so 700 samples remain and this is the last of them.
    EXPECT_FLOAT_EQ(heard[699], 0.5f);
    EXPECT_EQ(heard[700], 0.0f); // ended at sample 1000, 300 of them unheard
    EXPECT_FALSE(mixer.IsSourcePlaying(source));
    EXPECT_EQ(clip.renders, 1);
}

} // namespace
} // namespace bd
