/*
 * Checks that a bank refuses bad recipes when it is built, and that clips from good recipes are
 * made only when their samples are asked for. Recipes come as plain arrays, built either from
 * voices, whose length can be planned ahead, or from a render function, whose length cannot. A
 * counting render function shows when synthesis really runs, and an empty one shows how a failure
 * travels to the caller.
 */
#include "platform/audio/SoundBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <vector>
#include <string>

#include "platform/audio/ClipRecipe.h"
#include "platform/audio/SynthClips.h"
#include "platform/audio/synth/SynthVoice.h"

namespace bd {
namespace {

TEST(SoundBank, UnknownNamesAndBadRecipesFailWithTheName)
{
    const synth::SynthVoice beep[] = {{.hold = 0.05f}};
    const ClipRecipe two[] = {{.name = "Beep", .voices = beep}, {.name = "Boop", .voices = beep}};
    const SoundBank bank{two};
    EXPECT_EQ(bank.Find("NoSuchClip"), nullptr);
    try {
        (void)bank.Get("NoSuchClip");
        FAIL() << "expected std::out_of_range";
    } catch (const std::out_of_range& error) {
        EXPECT_NE(std::string(error.what()).find("NoSuchClip"), std::string::npos);
        // The error also lists the names the bank does hold, in recipe order, so a misspelt name
        // can be put right from the message alone.
        EXPECT_NE(std::string(error.what()).find("Beep, Boop"), std::string::npos) << error.what();
    }

    const ClipRecipe twice[] = {{.name = "Beep", .voices = beep}, {.name = "Beep", .voices = beep}};
    EXPECT_THROW(SoundBank{twice}, std::invalid_argument);
    const ClipRecipe empty[] = {{.name = "Nothing"}};
    EXPECT_THROW(SoundBank{empty}, std::invalid_argument);
    // Zero frequency makes this voice invalid. The message must give both the clip's name and the
    // voice's index, counted from 0.
    const synth::SynthVoice silentPitch[] = {{.hold = 0.05f, .freq = 0.0f}};
    const ClipRecipe badVoice[] = {{.name = "Broken", .voices = silentPitch}};
    try {
        SoundBank bank{badVoice};
        FAIL() << "expected std::invalid_argument";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("'Broken', voice 0"), std::string::npos) << error.what();
    }
}

// A voice that ends past the longest clip is refused before its length is planned: an
// hour's hold would take 835 MB, and 2^63 s does not fit a sample count.
TEST(SoundBank, AVoiceEndingPastTheLongestClipIsRefused)
{
    // The last hold equals the limit itself and is still refused, so a voice cannot spend the
    // whole limit on its hold while its other fields keep their defaults.
    const float holds[] = {3600.0f, 9.3e18f, kMaxVoiceClipSeconds};
    for (const float hold : holds) {
        const synth::SynthVoice voice[] = {{.hold = hold}};
        const ClipRecipe recipe[] = {{.name = "Long", .voices = voice}};
        try {
            SoundBank bank{recipe};
            // Unlike FAIL, this does not return from the test, so the remaining holds are still
            // tried.
            ADD_FAILURE() << "hold " << hold << " was taken";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find("the longest a clip of voices may be"), std::string::npos)
                << error.what();
        }
    }
}

std::atomic<int> g_renders{0};

std::vector<float> CountedTone(int rate, synth::NoiseGenerator&)
{
    ++g_renders;
    // A tenth of a second at the given rate, which is the length the test later expects from the
    // finished tone.
    return std::vector<float>(static_cast<std::size_t>(rate / 10), 0.25f);
}

// Clips are made on first use, not when the bank is built: a run that never plays them
// never pays for them. Once made they are what synthesis alone gives, and a clip of
// voices knew its length before.
TEST(SoundBank, ClipsAreMadeOnFirstUseWithTheLengthTheyPlanned)
{
    const synth::SynthVoice beep[] = {{.start = 0.02f, .hold = 0.05f}, {.hold = 0.1f}};
    const ClipRecipe recipes[] = {{.name = "Beep", .voices = beep},
                                  {.name = "Tone", .kind = ClipKind::Loop, .render = CountedTone}};
    // The counter is global and outlives a test, so it is reset to keep repeated runs in one
    // process from adding up.
    g_renders = 0;
    const SoundBank bank{recipes};
    const AudioClip& made = bank.Get("Beep");
    const AudioClip& tone = bank.Get("Tone");
    EXPECT_FALSE(made.ready());
    EXPECT_FALSE(tone.ready());
    EXPECT_EQ(g_renders, 0);
    ASSERT_TRUE(made.knownSampleCount().has_value());
    EXPECT_FALSE(tone.knownSampleCount().has_value()) << "a render function's length is only known once it ran";

    const AudioClip direct = SynthesizeClip(recipes[0]);
    const std::size_t planned = *made.knownSampleCount();
    ASSERT_EQ(made.samples().size(), planned);
    EXPECT_TRUE(std::equal(direct.samples().begin(), direct.samples().end(), made.samples().begin(),
                           made.samples().end()));
    // Making one clip must leave the others in the bank unmade.
    EXPECT_FALSE(tone.ready());

    bank.RenderAll();
    EXPECT_TRUE(tone.ready());
    EXPECT_EQ(tone.sampleCount(), static_cast<std::size_t>(kSynthSampleRate / 10));
    bank.RenderAll();
    (void)tone.samples();
    EXPECT_EQ(g_renders, 1) << "each clip is made once";
}

// Returning no samples counts as a failed render.
std::vector<float> Nothing(int, synth::NoiseGenerator&) { return {}; }

TEST(SoundBank, ARenderThatFailsThrowsToWhoeverAsksForTheSamples)
{
    const ClipRecipe recipes[] = {{.name = "Hollow", .kind = ClipKind::Loop, .render = Nothing}};
    const SoundBank bank{recipes};
    bank.RenderInBackground(); // fails quietly on its worker
    // The background failure must not be swallowed for good: each later request for the samples
    // throws again, and the clip never reports itself ready.
    EXPECT_THROW(bank.RenderAll(), std::logic_error);
    EXPECT_THROW((void)bank.Get("Hollow").samples(), std::logic_error);
    EXPECT_FALSE(bank.Get("Hollow").ready());
}

} // namespace
} // namespace bd
