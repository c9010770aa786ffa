/*
 * Turns the sound table into clip recipes and builds the sound bank from them. Read checks each
 * entry and fills a LoadedSounds, which owns the voices and names that the recipes merely point
 * into. Loaded keeps one such result in a static, Recipes exposes it as a span, and Bank builds on
 * that span. Check runs the same reading on a given file and drops the result, so both paths apply
 * the same rules.
 */
#include "services/clips/GameSounds.h"

#include <array>
#include <string>
#include <vector>

#include "platform/audio/synth/SynthVoice.h"
#include "platform/content/ContentFile.h"
#include "services/clips/ClipRenderers.h"

namespace bd {

namespace {

using synth::SynthVoice;
using synth::Wave;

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

// Searches the list in order and compares exactly, case included. The names passed on the way are
// collected for the error: a kind of "Loud" reports "must be one of Effect, Loop, Music, Ambience,
// not "Loud"".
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

// Each number field of a voice; a field left out keeps SynthVoice's default.
struct VoiceField {
    std::string_view name;
    float SynthVoice::*member;
};

// ReadVoice walks this table to fill a voice. A new number field must also go into the list of
// allowed fields there, or a table using it is rejected as having an unknown field.
constexpr VoiceField kVoiceFields[] = {
    {"start", &SynthVoice::start},         {"hold", &SynthVoice::hold},
    {"freq", &SynthVoice::freq},           {"freqEnd", &SynthVoice::freqEnd},
    {"glide", &SynthVoice::glide},         {"gain", &SynthVoice::gain},
    {"attack", &SynthVoice::attack},       {"decay", &SynthVoice::decay},
    {"release", &SynthVoice::release},     {"fmRatio", &SynthVoice::fmRatio},
    {"fmIndex", &SynthVoice::fmIndex},     {"fmDecay", &SynthVoice::fmDecay},
    {"q", &SynthVoice::q},                 {"vibratoHz", &SynthVoice::vibratoHz},
    {"vibratoDepth", &SynthVoice::vibratoDepth}, {"tremoloHz", &SynthVoice::tremoloHz},
    {"tremoloDepth", &SynthVoice::tremoloDepth},
};

SynthVoice ReadVoice(const ContentTable& table)
{
    table.RejectUnknownFields({"wave", "start", "hold", "freq", "freqEnd", "glide", "gain", "attack", "decay", "release",
                               "fmRatio", "fmIndex", "fmDecay", "q", "vibratoHz", "vibratoDepth", "tremoloHz",
                               "tremoloDepth"});
    SynthVoice voice;
    voice.wave = ReadName(table, "wave", kWaves);
    for (const VoiceField& field : kVoiceFields) {
        if (table.Has(field.name)) {
            voice.*field.member = table.GetFloat(field.name);
        }
    }
    // Checked after all fields are read, so defaults count as well. An empty result means the
    // voice can be played; otherwise it names the offending field, and freq and q get their own
    // message because zero is refused for them too.
    if (const std::string_view field = synth::UnplayableField(voice); !field.empty()) {
        table.Fail(field, field == "freq" || field == "q" ? "must be above 0" : "must not be negative");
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
    std::vector<std::string> names;
    std::vector<ClipRecipe> recipes;
};

LoadedSounds Read(const ContentFile& file)
{
    const std::vector<ContentTable> entries = file.root().GetEntries("clips");
    LoadedSounds sounds;
    // Gives each entry its own voice list at the same index up front, so the outer vector never
    // reallocates; entries that use "render" leave theirs empty.
    sounds.voices.resize(entries.size());
    sounds.names.reserve(entries.size());
    sounds.recipes.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ContentTable& entry = entries[i];
        // "about" is accepted but not read, so it can hold a note for people editing the table.
        entry.RejectUnknownFields({"name", "about", "kind", "loudnessDb", "voices", "render"});
        ClipRecipe recipe;
        sounds.names.push_back(entry.GetNonEmptyString("name"));
        recipe.kind = ReadName(entry, "kind", kKinds);
        recipe.loudnessDb = entry.GetFloat("loudnessDb");
        // The two sides are equal when both fields are present or both are missing, and either
        // case is an error.
        if (entry.Has("voices") == entry.Has("render")) {
            entry.Fail("voices", "or \"render\" must be given, one of the two");
        }
        if (entry.Has("render")) {
            recipe.render = ReadName(entry, "render", kRenderers);
        } else {
            for (const ContentTable& voice : entry.GetEntries("voices")) {
                sounds.voices[i].push_back(ReadVoice(voice));
            }
            if (sounds.voices[i].empty()) {
                entry.Fail("voices", "must list at least one voice");
            }
            // Taken only after the last push_back, since a growing list could move its voices and
            // leave the recipe pointing at freed memory.
            recipe.voices = sounds.voices[i];
        }
        sounds.recipes.push_back(recipe);
    }
    // Short strings may keep their characters inside the string object itself, so these views hold
    // only while the elements of `names` stay where they are.
    for (std::size_t i = 0; i < sounds.recipes.size(); ++i) {
        sounds.recipes[i].name = sounds.names[i];
    }
    return sounds;
}

const LoadedSounds& Loaded()
{
    // If reading throws, the static stays uninitialised and the next call tries again.
    static const LoadedSounds sounds = Read(ContentFile::Load(GameSounds::kFileName));
    return sounds;
}

} // namespace

void GameSounds::Check(const ContentFile& file) { (void)Read(file); }

std::span<const ClipRecipe> GameSounds::Recipes() { return Loaded().recipes; }

const SoundBank& GameSounds::Bank()
{
    // Recipes() completes the static table before the bank is constructed, so at exit the bank is
    // destroyed first and the recipes outlive it.
    static const SoundBank bank(Recipes());
    return bank;
}

} // namespace bd
