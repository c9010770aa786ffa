/*
 * Drives a looping tool sound frame by frame and checks when it plays and how loud it is. Each
 * test marks the tool as on the face with insideArea, moves it through Move or rests it with Hold,
 * then reads the audio source. Movement decides whether the loop runs, and height decides its
 * volume.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/PrefKeys.h"
#include "game/grooming/DragSoundScript.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/support/FrameTime.h"

namespace bd {
namespace {
using test::kFrame;

// A trimmer body with its buzz on its own audio source, held on the face.
class ToolSound : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The previous store is kept so TearDown can put it back before `prefs` is destroyed.
        previous_ = PlayerPrefs::Install(&prefs);
        prefs.SetInt(PrefKeys::SoundEffects, 1);
        // The mixer is shared by the whole process, so its state is set here rather than assumed.
        AudioMixer::Shared().SetMuted(false);
        AudioMixer::Shared().SetDeviceDriven(false);
        // Starts below the -1.5 height threshold, so no volume ramp is due until a test lifts the
        // tool.
        tool.transform().setPosition({0.0f, -2.0f, 0.0f});
        source = tool.AddComponent<AudioSource>();
        source->setPlayOnAwake(false);
        source->setLoop(true);
        sound = tool.AddComponent<DragSoundScript>();
        sound->cleaningSound = &buzz;
        sound->loopSource = source;
        engine.Step(kFrame);
    }
    void TearDown() override { PlayerPrefs::Install(previous_); }

    void Move(Vector3 by, int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            // The shift comes before the step, so each frame sees the tool displaced by `by`; ten
            // frames of 0.01 travel 0.1 in all.
            tool.transform().setPosition(tool.transform().position() + by);
            engine.Step(kFrame);
        }
    }
    // Adding 0.5 rounds to the nearest frame, where plain truncation could lose one.
    void Hold(float seconds) { test::StepFrames(engine, static_cast<int>(seconds / kFrame + 0.5f)); }
    bool Looping() const { return source->isPlaying() && source->clip() == &buzz; }

    MemoryPreferenceStore prefs;
    PreferenceStore* previous_ = nullptr;
    // Declared before the engine and so destroyed after it, which keeps the clip alive as long as
    // the source that points to it.
    AudioClip buzz{"TrimmerBuzz", 8000, std::vector<float>(8000, 0.1f)};
    Engine engine;
    GameObject& tool = engine.activeScene().CreateGameObject("TrimmerBody");
    AudioSource* source = nullptr;
    DragSoundScript* sound = nullptr;
};

TEST_F(ToolSound, PlaysOnlyWhileMovingOnTheFaceAndPausesSoonAfterItRests)
{
    Move({0.01f, 0.0f, 0.0f}, 3);
    EXPECT_FALSE(Looping()) << "off the face";
    sound->insideArea();
    Move({0.01f, 0.0f, 0.0f});
    EXPECT_TRUE(Looping());
    EXPECT_TRUE(sound->isMoving);
    Move({0.01f, 0.0f, 0.0f}, 10);
    EXPECT_TRUE(Looping()) << "still moving";

    Hold(0.2f);
    EXPECT_FALSE(source->isPlaying()) << "a resting tool is silent within two windows";
    EXPECT_FALSE(sound->isMoving);
    // Far larger per frame than the 0.01 that starts the loop, yet it is along z alone.
    Move({0.0f, 0.0f, 0.5f}, 5);
    EXPECT_FALSE(source->isPlaying()) << "only the screen-plane (x, y) counts as movement";
    Move({0.01f, 0.0f, 0.0f});
    EXPECT_TRUE(Looping()) << "moving again restarts the loop";

    sound->outsideArea();
    EXPECT_FALSE(source->isPlaying());
    Move({0.01f, 0.0f, 0.0f}, 3);
    EXPECT_FALSE(source->isPlaying()) << "left the face";
}

TEST_F(ToolSound, WithSoundOffNothingPlaysButMovementIsTracked)
{
    // Switched off after the component has already run a frame, so the setting has to be read
    // during play.
    prefs.SetInt(PrefKeys::SoundEffects, 0);
    sound->insideArea();
    Move({0.01f, 0.0f, 0.0f}, 3);
    EXPECT_TRUE(sound->isMoving);
    EXPECT_FALSE(source->isPlaying());
    // A direct request must respect the setting too.
    sound->PlayLoop(&buzz);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(ToolSound, RisingAboveTheThresholdRampsDownToHalfAndBackUp)
{
    sound->insideArea();
    Move({0.01f, 0.0f, 0.0f}, 30);
    EXPECT_FLOAT_EQ(source->volume(), 1.0f) << "a tool that starts low does not ramp";

    Move({0.0f, 1.0f, 0.0f}); // now at -1.0, above -1.5
    std::vector<float> steps;
    for (int i = 0; i < 36; ++i) {
        // The small sideways shift keeps the tool moving, so the loop does not pause during the
        // ramp.
        Move({0.01f, 0.0f, 0.0f});
        // Records a volume only when it changes, giving 1.0, 0.9, 0.8, 0.7, 0.6 and 0.5. Exactly
        // six entries also show that the ramp stops at half.
        if (steps.empty() || source->volume() != steps.back()) {
            steps.push_back(source->volume());
        }
    }
    ASSERT_EQ(steps.size(), 6u) << "1 then five steps of 0.1";
    EXPECT_NEAR(steps.back(), 0.5f, 1e-4f);
    EXPECT_TRUE(sound->soundDecreased);
    EXPECT_FALSE(sound->soundIncreased);

    // Back at -2.0, below the threshold, which starts the climb to full volume.
    Move({0.0f, -1.0f, 0.0f});
    Move({0.01f, 0.0f, 0.0f}, 36);
    EXPECT_NEAR(source->volume(), 1.0f, 1e-4f);
    EXPECT_TRUE(sound->soundIncreased);
    EXPECT_FALSE(sound->soundDecreased);
}

} // namespace
} // namespace bd
