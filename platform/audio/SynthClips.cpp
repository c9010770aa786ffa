/*
 * Turns a recipe into finished samples in one pass: check, render from noise seeded by the clip's
 * name, remove DC, fade one-shots, then scale to the recipe's loudness under the peak ceiling. The
 * checks and the planned length can also be had without rendering. Nothing is kept between calls,
 * so the same recipe and rate give the same samples.
 */
#include "platform/audio/SynthClips.h"

#include "platform/audio/synth/SignalOps.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace bd {

namespace {

using synth::SynthVoice;

void CheckVoices(const ClipRecipe& recipe)
{
    for (std::size_t i = 0; i < recipe.voices.size(); ++i) {
        if (const std::string_view field = synth::UnplayableField(recipe.voices[i]); !field.empty()) {
            throw std::invalid_argument("clip recipe '" + std::string(recipe.name) + "', voice " + std::to_string(i) +
                                        ": " + std::string(field) + " is out of range (freq and q must be above 0, " +
                                        "times and freqEnd not negative)");
        }
        const SynthVoice& voice = recipe.voices[i];
        // Written as a negated <= so that a NaN or infinite end is refused too; exactly 10 s
        // passes.
        if (!(voice.start + synth::VoiceLength(voice) <= kMaxVoiceClipSeconds)) {
            throw std::invalid_argument("clip recipe '" + std::string(recipe.name) + "', voice " + std::to_string(i) +
                                        ": ends after " + std::to_string(kMaxVoiceClipSeconds) +
                                        " s (start + hold + release), the longest a clip of voices may be");
        }
    }
}

std::size_t VoicesSampleCount(std::span<const SynthVoice> voices, int rate)
{
    float seconds = 0.0f;
    for (const SynthVoice& voice : voices) {
        seconds = std::max(seconds, voice.start + synth::VoiceLength(voice));
    }
    // Adds 5 ms after the last release: an end at 0.22 s gives 0.225 s, about 10800 samples at 48
    // kHz.
    return static_cast<std::size_t>(std::ceil((seconds + 0.005f) * static_cast<float>(rate)));
}

std::vector<float> RenderVoices(std::span<const SynthVoice> voices, int rate, synth::NoiseGenerator& noise)
{
    std::vector<float> samples(VoicesSampleCount(voices, rate), 0.0f);
    for (const SynthVoice& voice : voices) {
        // All voices draw from one generator in turn, so reordering noise voices changes how they
        // sound.
        synth::RenderVoice(voice, samples, rate, noise, false);
    }
    return samples;
}

} // namespace

void CheckRecipe(const ClipRecipe& recipe)
{
    // Equal flags mean neither source (both true) or both sources (both false).
    if (recipe.voices.empty() == (recipe.render == nullptr)) {
        throw std::invalid_argument("clip recipe '" + std::string(recipe.name) +
                                    "' must have either voices or a render function, not both or neither");
    }
    CheckVoices(recipe);
}

std::optional<std::size_t> PlannedSampleCount(const ClipRecipe& recipe, int rate)
{
    if (recipe.render != nullptr) {
        return std::nullopt;
    }
    // Shares its formula with RenderVoices, and the later steps work in place, so the plan matches
    // the rendered length.
    return VoicesSampleCount(recipe.voices, rate);
}

AudioClip SynthesizeClip(const ClipRecipe& recipe, int rate)
{
    return AudioClip(std::string(recipe.name), rate, SynthesizeSamples(recipe, rate));
}

std::vector<float> SynthesizeSamples(const ClipRecipe& recipe, int rate)
{
    const std::string name(recipe.name);
    CheckRecipe(recipe);
    synth::NoiseGenerator noise = synth::NoiseGenerator::ForName(recipe.name);
    std::vector<float> samples = recipe.render ? recipe.render(rate, noise) : RenderVoices(recipe.voices, rate, noise);
    if (samples.empty()) {
        throw std::logic_error("clip recipe '" + name + "' rendered no samples");
    }

    bool looping = IsLooping(recipe.kind);
    synth::RemoveDc(samples, rate, looping);
    // A fade on a loop would be heard as a dip at every repeat.
    if (!looping) {
        synth::FadeEdges(samples, rate, 0.001f, 0.01f);
    }
    // Measured after cleaning: -26 dB against a target of -20 gives a gain of about 2.
    float gain = std::pow(10.0f, (recipe.loudnessDb - synth::LoudnessDb(samples, rate)) / 20.0f);
    float peak = synth::PeakOf(samples);
    if (peak * gain > kPeakCeiling) {
        // The ceiling wins over loudness: with peak 0.5, a gain of 2 drops to about 1.68, leaving
        // the clip quieter than asked.
        gain = kPeakCeiling / peak;
    }
    for (float& sample : samples) {
        sample *= gain;
    }
    return samples;
}

} // namespace bd
