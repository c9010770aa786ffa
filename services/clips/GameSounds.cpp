/*
 * Turns the clip table of a content file into checked recipes and builds the game's sound bank
 * from them. Bank asks Recipes, which asks Loaded, and Loaded reads the file once; later calls get
 * the same objects. Read does the checking, clip by clip and then across the whole list, and hands
 * each voice to ReadVoice. Check runs the same Read on a given file and throws the result away, so
 * it accepts just what a real load would.
 */
#include "services/clips/GameSounds.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/audio/synth/SynthVoice.h"
#include "platform/audio/SynthClips.h"
#include "platform/content/ContentFile.h"
#include "platform/engine/LogText.h"
#include "services/clips/ClipRenderers.h"

namespace bd {

namespace {

using synth::SynthVoice;
using synth::Wave;

// Pairs a spelling used in the table with the value it stands for; ReadName compares the spelling
// exactly, case included.
template <typename Value>
struct Named {
    std::string_view name;
    Value value;
};

constexpr Named<ClipKind> kKinds[] = {
    {"Effect", ClipKind::Effect},
    {"Loop", ClipKind::Loop},
    {"Music", ClipKind::Music},
    {"Ambience", ClipKind::Ambience},
};

constexpr Named<Wave> kWaves[] = {
    {"Sine", Wave::Sine},           {"Triangle", Wave::Triangle}, {"Soft", Wave::Soft},
    {"NoiseBand", Wave::NoiseBand}, {"NoiseLow", Wave::NoiseLow}, {"NoiseHigh", Wave::NoiseHigh},
};

// The clips that are code, by the name the table's "render" field gives.
constexpr Named<ClipRecipe::RenderFunction> kRenderers[] = {
    {"TrimmerLoop", clips::RenderTrimmerLoop}, {"RazorLoop", clips::RenderRazorLoop},
    {"BrushLoop", clips::RenderBrushLoop},     {"ShowerLoop", clips::RenderShowerLoop},
    {"MainMusic", clips::RenderMainMusic},     {"ShopAmbience", clips::RenderShopAmbience},
};

// Taking the array by reference lets the compiler deduce N, so a table can grow without a count to
// maintain. `known` gathers the names passed over so far, and is the full list by the time Fail
// needs it.
template <typename Value, std::size_t N>
Value ReadName(const ContentTable& table, std::string_view field, const Named<Value> (&names)[N])
{
    const std::string text = table.GetString(field);
    std::string known;
    for (const Named<Value>& entry : names) {
        if (entry.name == text) {
            return entry.value;
        }
        known += (known.empty() ? "" : ", ") + std::string(entry.name);
    }
    table.Fail(field, "must be one of " + known + ", not \"" + text + "\"");
}

// Each number field of a voice with the range it may take; a field left out keeps
// SynthVoice's default. Times are seconds, frequencies Hz up to half the sample rate.
struct VoiceField {
    std::string_view name;
    float SynthVoice::*member;
    float min;
    float max;
};

constexpr float kSeconds = kMaxVoiceClipSeconds;
constexpr float kNyquist = kSynthSampleRate / 2.0f;
constexpr VoiceField kVoiceFields[] = {
    {"start", &SynthVoice::start, 0, kSeconds},       {"hold", &SynthVoice::hold, 0, kSeconds},
    {"freq", &SynthVoice::freq, 0, kNyquist},         {"freqEnd", &SynthVoice::freqEnd, 0, kNyquist},
    {"glide", &SynthVoice::glide, 0, kSeconds},       {"gain", &SynthVoice::gain, 0, 4},
    {"attack", &SynthVoice::attack, 0, kSeconds},     {"decay", &SynthVoice::decay, 0, kSeconds},
    {"release", &SynthVoice::release, 0, kSeconds},   {"fmRatio", &SynthVoice::fmRatio, 0, 32},
    {"fmIndex", &SynthVoice::fmIndex, 0, 100},        {"fmDecay", &SynthVoice::fmDecay, 0, kSeconds},
    {"q", &SynthVoice::q, 0, 100},                    {"vibratoHz", &SynthVoice::vibratoHz, 0, 100},
    {"vibratoDepth", &SynthVoice::vibratoDepth, 0, 1}, {"tremoloHz", &SynthVoice::tremoloHz, 0, 100},
    {"tremoloDepth", &SynthVoice::tremoloDepth, 0, 1},
};
// Far above the shipped 18 clips and 13 voices in one clip; each voice is rendered over
// the whole clip, so their number bounds a start's synthesis time.
constexpr std::size_t kMaxClips = 100;
constexpr std::size_t kMaxVoices = 64;
constexpr float kMinLoudnessDb = -80.0f;
constexpr float kMaxLoudnessDb = 0.0f;

// Builds the tail of an error message: Range(-80, 0) gives "from -80 to 0". snprintf cuts a text
// that is too long instead of writing past the buffer.
std::string Range(float min, float max)
{
    char text[64];
    std::snprintf(text, sizeof text, "from %g to %g", static_cast<double>(min), static_cast<double>(max));
    return text;
}

SynthVoice ReadVoice(const ContentTable& table)
{
    table.RejectUnknownFields({"wave", "start", "hold", "freq", "freqEnd", "glide", "gain", "attack", "decay", "release",
                               "fmRatio", "fmIndex", "fmDecay", "q", "vibratoHz", "vibratoDepth", "tremoloHz",
                               "tremoloDepth"});
    SynthVoice voice;
    voice.wave = ReadName(table, "wave", kWaves);
    // A new voice field needs a row in kVoiceFields as well as its name in the list above: without
    // the row it would be accepted and then ignored.
    for (const VoiceField& field : kVoiceFields) {
        if (table.Has(field.name)) {
            voice.*field.member = table.GetFloat(field.name);
        }
    }
    // Comes before the range check because the ranges of freq and q include 0, so a zero there has
    // to be caught here.
    if (const std::string_view field = synth::UnplayableField(voice); !field.empty()) {
        table.Fail(field, field == "freq" || field == "q" ? "must be above 0" : "must not be negative");
    }
    // Goes over every field, not just those the table gives, so the defaults are held to the same
    // ranges. The negated test also refuses NaN.
    for (const VoiceField& field : kVoiceFields) {
        if (!(voice.*field.member >= field.min && voice.*field.member <= field.max)) {
            table.Fail(field.name, "must be " + Range(field.min, field.max));
        }
    }
    // Times that each fit their range can still add up to too much: a start at three quarters of
    // the limit and a voice half the limit long end at 1.25 times the limit.
    if (!(voice.start + synth::VoiceLength(voice) <= kSeconds)) {
        char limit[32];
        std::snprintf(limit, sizeof limit, "%g s", static_cast<double>(kSeconds));
        table.Fail("hold", std::string("makes the voice end after ") + limit +
                               " (start + hold + release), the longest a clip may be");
    }
    return voice;
}

// The recipes point into `voices` and `names`, which are filled first and never grow
// afterwards; a move keeps their buffers, a copy would not, so there is none.
struct LoadedSounds {
    LoadedSounds() = default;
    LoadedSounds(LoadedSounds&&) = default;
    LoadedSounds(const LoadedSounds&) = delete;

    std::vector<std::vector<SynthVoice>> voices;
    // A short string may keep its characters inside the string object itself. Moving the vector
    // leaves those objects where they are, so the recipes' names stay valid.
    std::vector<std::string> names;
    std::vector<ClipRecipe> recipes;
};

LoadedSounds Read(const ContentFile& file)
{
    const std::vector<ContentTable> entries = file.root().GetEntries("clips");
    // Checked before anything is sized by the entry count.
    if (entries.size() > kMaxClips) {
        file.root().Fail("clips", "lists " + std::to_string(entries.size()) + " clips; at most " +
                                      std::to_string(kMaxClips));
    }
    LoadedSounds sounds;
    // One voice list per entry, so index i means the same clip in all three vectors; a clip made
    // by a render function leaves its list empty.
    sounds.voices.resize(entries.size());
    sounds.names.reserve(entries.size());
    sounds.recipes.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ContentTable& entry = entries[i];
        entry.RejectUnknownFields({"name", "about", "kind", "loudnessDb", "voices", "render"});
        ClipRecipe recipe;
        sounds.names.push_back(entry.GetNonEmptyString("name"));
        recipe.kind = ReadName(entry, "kind", kKinds);
        recipe.loudnessDb = entry.GetFloat("loudnessDb");
        if (!(recipe.loudnessDb >= kMinLoudnessDb && recipe.loudnessDb <= kMaxLoudnessDb)) {
            entry.Fail("loudnessDb", "must be " + Range(kMinLoudnessDb, kMaxLoudnessDb));
        }
        // The two answers are equal when both fields are present or both are absent, so one test
        // refuses either mistake.
        if (entry.Has("voices") == entry.Has("render")) {
            entry.Fail("voices", "or \"render\" must be given, one of the two");
        }
        if (entry.Has("render")) {
            recipe.render = ReadName(entry, "render", kRenderers);
        } else {
            const std::vector<ContentTable> voices = entry.GetEntries("voices");
            // Refused before any voice is read, so an overlong list costs no parsing.
            if (voices.size() > kMaxVoices) {
                entry.Fail("voices", "lists " + std::to_string(voices.size()) + " voices; a clip has at most " +
                                         std::to_string(kMaxVoices));
            }
            for (const ContentTable& voice : voices) {
                sounds.voices[i].push_back(ReadVoice(voice));
            }
            if (sounds.voices[i].empty()) {
                entry.Fail("voices", "must list at least one voice");
            }
            // Taken only once the list is full, since push_back may move the voices to another
            // buffer while it grows.
            recipe.voices = sounds.voices[i];
        }
        sounds.recipes.push_back(recipe);
    }
    // The game looks clips up by name: a name written twice would hide one clip, and a
    // clip the game asks for must be there, or a scene would fail half-way through a load.
    for (std::size_t i = 0; i < sounds.names.size(); ++i) {
        // Compares with earlier entries only, so the error falls on the later one: if entries 2
        // and 5 share a name, entry 5 fails and the message points to clips[2].
        for (std::size_t j = 0; j < i; ++j) {
            if (sounds.names[i] == sounds.names[j]) {
                entries[i].Fail("name", "is " + Quoted(sounds.names[i]) + ", which clips[" + std::to_string(j) +
                                            "] is named already; give each clip its own name");
            }
        }
        // `name` is still unset when the recipe is stored above; it is set here to refer to the
        // string kept in `names`, not to a temporary.
        sounds.recipes[i].name = sounds.names[i];
    }
    // Runs last, over the complete list of names, so the order of clips in the file does not
    // matter.
    for (std::string_view required : GameSounds::kRequiredClips) {
        if (std::find(sounds.names.begin(), sounds.names.end(), required) == sounds.names.end()) {
            file.root().Fail("clips", "has no clip named " + Quoted(required) +
                                          ", which the game plays; add it or restore its name");
        }
    }
    return sounds;
}

const LoadedSounds& Loaded()
{
    // Initialised by the first call, even when several threads arrive at once. If Read throws,
    // nothing is kept and the next call tries again.
    static const LoadedSounds sounds = Read(ContentFile::Load(GameSounds::kFileName));
    return sounds;
}

} // namespace

// Leaves the recipes held by Loaded untouched; a faulty file shows itself through the error Read
// raises.
void GameSounds::Check(const ContentFile& file) { (void)Read(file); }

// The span stays valid until the program's statics are destroyed, because Loaded keeps the vector
// and never changes it.
std::span<const ClipRecipe> GameSounds::Recipes() { return Loaded().recipes; }

const SoundBank& GameSounds::Bank()
{
    // Recipes finishes loading before the bank is constructed, and statics are destroyed in
    // reverse order, so the recipes outlive the bank.
    static const SoundBank bank(Recipes());
    return bank;
}

} // namespace bd
