/*
 * Tests the game's synthesised sounds from two sides: the samples that come out and the JSON table
 * that describes them. The signal tests join a recipe, which carries the kind, to its clip in the
 * bank by name, then measure the raw samples for length, peak, level, silence at the ends and a
 * smooth loop point. The table tests parse JSON text and run only the check on it, expecting a
 * ContentError whose message names the file and the field. No test changes the shared bank, so the
 * tests need no particular order.
 */
#include "platform/audio/SynthClips.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentFile.h"
#include "platform/audio/WavFile.h"
#include "services/clips/GameSounds.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace bd {
namespace {

// One row of the contract between game and bank. The name must match exactly in both the bank and
// the recipes, and maxSeconds is an inclusive upper limit.
struct Expected {
    const char* name;
    ClipKind kind;
    float maxSeconds;
};

// The clips the game plays by name, and how long each may be.
const Expected kExpected[] = {
    {"buttonClick", ClipKind::Effect, 1.0f},      {"NormalTap", ClipKind::Effect, 1.0f},
    {"CustomerTap", ClipKind::Effect, 1.0f},      {"CompleteSound", ClipKind::Effect, 1.6f},
    {"DoorOpenSound", ClipKind::Effect, 0.9f},    {"DoorCloseSound", ClipKind::Effect, 0.9f},
    {"cashButtonSound", ClipKind::Effect, 1.0f},  {"wrongButtonSound", ClipKind::Effect, 1.0f},
    {"CashAdded", ClipKind::Effect, 1.0f},        {"TapOnOk", ClipKind::Effect, 1.0f},
    {"LetsPlay", ClipKind::Effect, 1.0f},         {"Footstep", ClipKind::Effect, 0.3f},
    {"TrimmerLoop", ClipKind::Loop, 10.0f},
    {"RazorLoop", ClipKind::Loop, 10.0f},         {"BrushLoop", ClipKind::Loop, 10.0f},
    {"ShowerLoop", ClipKind::Loop, 10.0f},        {"MainMusic", ClipKind::Music, 30.5f},
    {"ShopAmbience", ClipKind::Ambience, 30.5f},
};

// Decibels to amplitude: 10^(-1/20) is about 0.891, so a peak of 0.89 passes and 0.90 fails.
const float kMinus1dBFS = std::pow(10.0f, -1.0f / 20.0f);

// Linear search that gives nullptr when no recipe has the name. The result points into the range
// that Recipes() yields, so it is usable only while that range lives.
const ClipRecipe* RecipeNamed(std::string_view name)
{
    for (const ClipRecipe& recipe : GameSounds::Recipes()) {
        if (recipe.name == name) {
            return &recipe;
        }
    }
    return nullptr;
}

// Root mean square, summed in double so that long clips don't lose small squares to float
// rounding. For {0.6, -0.8} the sum is 1.0, the mean 0.5 and the result about 0.707. An empty span
// gives 0/0, a NaN, which fails every comparison made with it.
double Rms(std::span<const float> samples)
{
    double sum = 0.0;
    for (float s : samples) {
        sum += static_cast<double>(s) * s;
    }
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

TEST(GameSounds, HasEveryClipTheGamePlaysWithItsKindAndLength)
{
    const SoundBank& bank = GameSounds::Bank();
    for (const Expected& expected : kExpected) {
        SCOPED_TRACE(expected.name);
        const AudioClip* clip = bank.Find(expected.name);
        // Fatal, unlike the checks further down, because the pointer is dereferenced next.
        ASSERT_NE(clip, nullptr);
        const ClipRecipe* recipe = RecipeNamed(expected.name);
        ASSERT_NE(recipe, nullptr);
        EXPECT_EQ(recipe->kind, expected.kind);
        EXPECT_EQ(clip->frequency(), 48000);
        EXPECT_GT(clip->length(), 0.03f);
        EXPECT_LE(clip->length(), expected.maxSeconds);
        if (IsLooping(expected.kind)) {
            EXPECT_GE(clip->length(), 1.5f) << "a short loop repeats audibly";
        }
    }
    // Every expected name was found above and the names in the table differ, so equal counts mean
    // the bank holds nothing else. A clip added to the content needs a row in kExpected as well.
    EXPECT_EQ(bank.clips().size(), std::size(kExpected));
}

TEST(GameSounds, EveryClipIsAudibleBoundedAndFreeOfDc)
{
    for (const AudioClip& clip : GameSounds::Bank().clips()) {
        SCOPED_TRACE(clip.name());
        std::span<const float> samples = clip.samples();
        double peak = 0.0;
        double sum = 0.0;
        for (float s : samples) {
            // Must come before the peak is taken: std::max(peak, NaN) returns peak, so a NaN
            // sample would slip past the limit unnoticed.
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, static_cast<double>(std::fabs(s)));
            sum += s;
        }
        EXPECT_LE(peak, kMinus1dBFS);
        EXPECT_GT(Rms(samples), 0.003) << "practically silent";
        // The mean of all samples is the constant offset of the wave. Positive and negative halves
        // should cancel to within 0.001 of full scale.
        EXPECT_LT(std::fabs(sum / static_cast<double>(samples.size())), 1e-3) << "DC offset";
    }
}

// An effect starts from silence and falls back to it, so a first or last sample away from zero
// would be heard as a click. Looping kinds are left out, since their ends meet each other and have
// a test of their own.
TEST(GameSounds, EffectsStartAndEndOnSilence)
{
    for (const ClipRecipe& recipe : GameSounds::Recipes()) {
        if (IsLooping(recipe.kind)) {
            continue;
        }
        const AudioClip& clip = GameSounds::Bank().Get(recipe.name);
        SCOPED_TRACE(clip.name());
        EXPECT_LT(std::fabs(clip.samples().front()), 1e-3f);
        EXPECT_LT(std::fabs(clip.samples().back()), 1e-3f);
    }
}

// At the loop point the step from the last sample to the first must look like any
// other step in the clip, not like a cut.
TEST(GameSounds, LoopsRunOnAcrossTheirEndWithoutAClick)
{
    for (const ClipRecipe& recipe : GameSounds::Recipes()) {
        if (!IsLooping(recipe.kind)) {
            continue;
        }
        const AudioClip& clip = GameSounds::Bank().Get(recipe.name);
        SCOPED_TRACE(clip.name());
        std::span<const float> s = clip.samples();
        // Differences between neighbours, one fewer than there are samples. The missing one, from
        // the last sample back to the first, is the step under test.
        std::vector<float> steps(s.size() - 1);
        for (std::size_t i = 0; i + 1 < s.size(); ++i) {
            steps[i] = s[i + 1] - s[i];
        }
        double typicalStep = Rms(steps);
        // The bound scales with the clip's own movement: with a typical step of 0.01 the wrap may
        // jump by up to 0.04001. The small constant keeps the bound above zero for a nearly flat
        // clip.
        EXPECT_LE(std::fabs(s.front() - s.back()), 4.0 * typicalStep + 1e-5);
        // Also the slope carries on: the second difference across the wrap.
        double curvature = s[1] - 2.0 * s[0] + s[s.size() - 1];
        // The value equals (s[1] - s[0]) - (s[0] - s.back()), the change of slope at the wrap. A
        // steady ramp gives 0, while a turn from +0.01 to -0.01 per sample gives 0.02 in size,
        // even though the step itself looks ordinary.
        EXPECT_LE(std::fabs(curvature), 6.0 * typicalStep + 1e-5);
        // And no fade dips the level around the loop point.
        const std::size_t window = static_cast<std::size_t>(clip.frequency() / 20);
        // At 48000 Hz the window is 2400 samples, or 50 ms, and the clip must be at least that
        // long for first() and last() to be valid. A factor of 0.2 allows either end to be about
        // 14 dB below the whole clip.
        EXPECT_GT(Rms(s.first(window)), 0.2 * Rms(s));
        EXPECT_GT(Rms(s.last(window)), 0.2 * Rms(s));
    }
}

TEST(GameSounds, EffectsShareALevelAndTheBackgroundSitsUnderThem)
{
    // Level in dB relative to full scale, so an RMS of 0.1 gives -20. Taking the loudest stretch
    // rather than the whole clip keeps a long quiet tail from making an effect count as soft.
    auto level = [](const AudioClip& clip) {
        // Loudest 100 ms.
        std::span<const float> s = clip.samples();
        // 4800 samples at 48000 Hz, moved on by 1200 each time so that a short burst isn't split
        // between windows. A clip shorter than that is measured once as a whole. The window must
        // hold at least 4 samples, or the stride would be 0 and the loop would not end.
        const auto window = std::min<std::size_t>(s.size(), static_cast<std::size_t>(clip.frequency() / 10));
        double best = 0.0;
        for (std::size_t begin = 0; begin + window <= s.size(); begin += window / 4) {
            best = std::max(best, Rms(s.subspan(begin, window)));
        }
        return 20.0 * std::log10(best);
    };
    std::vector<double> effects;
    for (const ClipRecipe& recipe : GameSounds::Recipes()) {
        if (recipe.kind == ClipKind::Effect) {
            effects.push_back(level(GameSounds::Bank().Get(recipe.name)));
        }
    }
    auto [quietest, loudest] = std::minmax_element(effects.begin(), effects.end());
    // 10 dB is a ratio of about 3.2 in RMS between the loudest and the quietest effect.
    EXPECT_LT(*loudest - *quietest, 10.0) << "one effect stands far out of the others";
    // Comparing with the quietest effect covers all the others too. Together with the next check
    // the order is ambience, then music, then every effect.
    EXPECT_LT(level(GameSounds::Bank().Get("MainMusic")), *quietest);
    EXPECT_LT(level(GameSounds::Bank().Get("ShopAmbience")), level(GameSounds::Bank().Get("MainMusic")));
}

TEST(GameSounds, SynthesisIsDeterministic)
{
    // A second bank from the same recipes must match bit for bit, with no tolerance, so noise
    // voices have to produce the same sequence on each run.
    SoundBank again(GameSounds::Recipes());
    for (const AudioClip& clip : GameSounds::Bank().clips()) {
        SCOPED_TRACE(clip.name());
        const AudioClip& other = again.Get(clip.name());
        // Fatal because the three-iterator std::equal below reads as many samples from the second
        // clip as the first one has.
        ASSERT_EQ(other.sampleCount(), clip.sampleCount());
        EXPECT_TRUE(std::equal(clip.samples().begin(), clip.samples().end(), other.samples().begin()));
    }
}

// Set BD_CLIP_DUMP_DIR to keep the WAV files for listening.
TEST(GameSounds, DumpsEveryClipAsWav)
{
    const char* keep = std::getenv("BD_CLIP_DUMP_DIR");
    std::filesystem::path directory =
        // Its own folder per process: other checkouts run this test at the same time.
        keep ? std::filesystem::path(keep)
             : std::filesystem::temp_directory_path() / ("bd_clip_dump_test-" + std::to_string(::getpid()));
    WriteWavFiles(GameSounds::Bank().clips(), directory);
    for (const AudioClip& clip : GameSounds::Bank().clips()) {
        std::filesystem::path file = directory / (clip.name() + ".wav");
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        // A 44-byte header followed by 2 bytes per sample: one second at 48000 Hz makes 96044
        // bytes.
        EXPECT_EQ(std::filesystem::file_size(file), 44 + 2 * clip.sampleCount());
    }
    // Only the temporary folder is deleted; a folder named by the caller keeps its files.
    if (!keep) {
        std::filesystem::remove_all(directory);
    }
}

// A designer's slip in content/sounds.json stops the start with the file and the field
// named, before any clip is synthesised.
TEST(GameSounds, ABadSoundTableNamesTheFileAndTheField)
{
    struct Case {
        const char* name;
        const char* clip;
        const char* expected;
    };
    // Each entry is one clip object with the message it must lead to. Limits apply to sums as well
    // as to single fields: a start of 6 and a hold of 6 are each within 10, but the voice would
    // end at 12 s.
    const Case cases[] = {
        {"unknown wave", R"({"name": "a", "kind": "Effect", "loudnessDb": -18, "voices": [{"wave": "Saw"}]})",
         R"(field "clips[0].voices[0].wave" must be one of Sine, Triangle, Soft, NoiseBand, NoiseLow, NoiseHigh, not "Saw")"},
        {"negative time", R"({"name": "a", "kind": "Effect", "loudnessDb": -18, "voices": [{"wave": "Sine", "hold": -1}]})",
         R"(field "clips[0].voices[0].hold" must not be negative)"},
        {"silent pitch", R"({"name": "a", "kind": "Effect", "loudnessDb": -18, "voices": [{"wave": "Sine", "freq": 0}]})",
         R"(field "clips[0].voices[0].freq" must be above 0)"},
        {"misspelt voice field", R"({"name": "a", "kind": "Effect", "loudnessDb": -18, "voices": [{"wave": "Sine", "frq": 3}]})",
         R"(field "clips[0].voices[0].frq" is not a known field here)"},
        {"neither voices nor render", R"({"name": "a", "kind": "Effect", "loudnessDb": -18})",
         R"(field "clips[0].voices" or "render" must be given, one of the two)"},
        {"both voices and render", R"({"name": "a", "kind": "Loop", "loudnessDb": -18, "render": "RazorLoop", "voices": []})",
         R"(field "clips[0].voices" or "render" must be given, one of the two)"},
        {"unknown render", R"({"name": "a", "kind": "Loop", "loudnessDb": -18, "render": "Hairdryer"})",
         R"(field "clips[0].render" must be one of TrimmerLoop, RazorLoop, BrushLoop, ShowerLoop, MainMusic, ShopAmbience, not "Hairdryer")"},
        {"unknown kind", R"({"name": "a", "kind": "Jingle", "loudnessDb": -18, "render": "RazorLoop"})",
         R"(field "clips[0].kind" must be one of Effect, Loop, Music, Ambience, not "Jingle")"},
        {"no voices", R"({"name": "a", "kind": "Effect", "loudnessDb": -18, "voices": []})",
         R"(field "clips[0].voices" must list at least one voice)"},
        // An hour's hold would take 835 MB; 2^63 s does not fit a sample count.
        {"hour-long hold", R"({"name": "a", "kind": "Effect", "loudnessDb": -18, "voices": [{"wave": "Sine", "hold": 3600}]})",
         R"(field "clips[0].voices[0].hold" must be from 0 to 10)"},
        {"hold past a sample count", R"({"name": "a", "kind": "Effect", "loudnessDb": -18, "voices": [{"wave": "Sine", "hold": 9.3e18}]})",
         R"(field "clips[0].voices[0].hold" must be from 0 to 10)"},
        {"voice ends too late", R"({"name": "a", "kind": "Effect", "loudnessDb": -18, "voices": [{"wave": "Sine", "start": 6, "hold": 6}]})",
         R"(field "clips[0].voices[0].hold" makes the voice end after 10 s)"},
        {"pitch above the sample rate's half", R"({"name": "a", "kind": "Effect", "loudnessDb": -18, "voices": [{"wave": "Sine", "freq": 1e9}]})",
         R"(field "clips[0].voices[0].freq" must be from 0 to 24000)"},
        {"huge gain", R"({"name": "a", "kind": "Effect", "loudnessDb": -18, "voices": [{"wave": "Sine", "gain": 1e30}]})",
         R"(field "clips[0].voices[0].gain" must be from 0 to 4)"},
        {"loud clip", R"({"name": "a", "kind": "Effect", "loudnessDb": 40, "voices": [{"wave": "Sine"}]})",
         R"(field "clips[0].loudnessDb" must be from -80 to 0)"},
    };
    // One voice here plus 64 appended makes 65, the smallest count over the limit.
    std::string manyVoices = R"({"name": "a", "kind": "Effect", "loudnessDb": -18, "voices": [{"wave": "Sine"})";
    for (int i = 0; i < 64; ++i) {
        manyVoices += R"(, {"wave": "Sine"})";
    }
    manyVoices += "]}";
    // One clip plus 100 copies makes 101. They all share the name "a", so the expected message
    // also requires the count to be reported ahead of the repeated name.
    std::string manyClips = R"({"name": "a", "kind": "Effect", "loudnessDb": -18, "render": "RazorLoop"})";
    for (int i = 0; i < 100; ++i) {
        manyClips += R"(, {"name": "a", "kind": "Effect", "loudnessDb": -18, "render": "RazorLoop"})";
    }
    // Holds std::string because these texts are built at run time, where Case only points at
    // literals.
    const struct {
        const char* name;
        std::string clip;
        const char* expected;
    } counted[] = {
        {"65 voices", manyVoices, R"(field "clips[0].voices" lists 65 voices; a clip has at most 64)"},
        {"101 clips", manyClips, R"(field "clips" lists 101 clips; at most 100)"},
    };
    std::vector<std::pair<std::string, std::string>> all;
    for (const Case& c : cases) {
        all.emplace_back(c.clip, c.expected);
    }
    for (const auto& c : counted) {
        all.emplace_back(c.clip, c.expected);
    }
    for (const auto& [clip, expected] : all) {
        SCOPED_TRACE(expected);
        const std::string json = std::string(R"({"clips": [)") + clip + "]}";
        try {
            GameSounds::Check(ContentFile::Parse(json, "content/sounds.json"));
            // Reached only when nothing was thrown. It is not fatal, so the remaining cases still
            // run.
            ADD_FAILURE() << "expected a ContentError";
        } catch (const ContentError& error) {
            const std::string message = error.what();
            // rfind with position 0 can match only at the very start, which makes this a prefix
            // test.
            EXPECT_EQ(message.rfind("content/sounds.json: ", 0), 0u) << message;
            EXPECT_NE(message.find(expected), std::string::npos) << message;
        }
    }
}

// The shipped table with one edit: the game asks the bank for its clips by name, so a
// renamed, missing or doubled clip must stop the start, not abort the run later.
TEST(GameSounds, AClipTheGameAsksForMustBeThereOnceByName)
{
    struct Edit {
        const char* name;
        const char* find;
        const char* replace;
        const char* expected;
    };
    // The first edit changes only the case of one letter, so names must be compared exactly. The
    // last one also removes NormalTap, yet the duplicate is what must be reported, and it relies
    // on buttonClick and NormalTap being the first two clips in the shipped table.
    const Edit edits[] = {
        {"renamed", R"("name": "Footstep")", R"("name": "FootStep")",
         R"(content/sounds.json: field "clips" has no clip named "Footstep", which the game plays)"},
        {"missing", R"("name": "ShowerLoop")", R"("name": "Extra")",
         R"(content/sounds.json: field "clips" has no clip named "ShowerLoop")"},
        {"duplicate", R"("name": "NormalTap")", R"("name": "buttonClick")",
         R"(content/sounds.json: field "clips[1].name" is "buttonClick", which clips[0] is named already)"},
    };
    std::ifstream shipped(std::string(BD_SOURCE_DIR) + "/content/sounds.json");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
    // The unedited table has to pass first; otherwise an error below could not be put down to the
    // edit.
    EXPECT_NO_THROW(GameSounds::Check(ContentFile::Parse(text, "content/sounds.json")));
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        std::string edited = text;
        const std::size_t at = edited.find(edit.find);
        // The search text includes the spacing of the JSON, so reformatting the table stops the
        // test here instead of letting replace() throw std::out_of_range.
        ASSERT_NE(at, std::string::npos);
        edited.replace(at, std::string(edit.find).size(), edit.replace);
        try {
            GameSounds::Check(ContentFile::Parse(edited, "content/sounds.json"));
            ADD_FAILURE() << "expected a ContentError";
        } catch (const ContentError& error) {
            EXPECT_NE(std::string(error.what()).find(edit.expected), std::string::npos) << error.what();
        }
    }
}

} // namespace
} // namespace bd
