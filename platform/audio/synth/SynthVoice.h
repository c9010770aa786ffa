#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "platform/audio/synth/NoiseGenerator.h"

namespace bd::synth {

enum class Wave : std::uint8_t {
    Sine,
    Triangle,
    Soft,      // a rounded square: warm, few upper harmonics
    NoiseBand, // white noise through a band-pass at `freq`
    NoiseLow,  // ... through a low-pass at `freq`
    NoiseHigh, // ... through a high-pass at `freq`
};

// One sounding layer of a clip: an oscillator or filtered noise with a pitch glide,
// optional FM, vibrato and tremolo, under an attack / decay / release envelope.
// Plain data: the effect tables list them, the music builds one per note from an
// instrument preset. RenderVoice adds it into a buffer.
struct SynthVoice {
    Wave wave = Wave::Sine;
    float start = 0.0f;        // seconds from the clip's start
    float hold = 0.1f;         // seconds the note lasts before its release
    float freq = 440.0f;       // Hz: the pitch, or the noise filter's frequency
    float freqEnd = 0.0f;      // Hz reached after `glide`; 0 keeps `freq`
    float glide = 0.0f;        // seconds of exponential glide; 0 spans the hold
    float gain = 1.0f;
    float attack = 0.002f;     // seconds, raised-cosine rise
    float decay = 0.0f;        // seconds to fall to 1/e while held; 0 = no decay
    float release = 0.02f;     // seconds, raised-cosine fall after the hold
    float fmRatio = 0.0f;      // modulator / carrier frequency; 0 = no FM
    float fmIndex = 0.0f;      // peak modulation index in radians
    float fmDecay = 0.0f;      // seconds for the index to fall to 1/e; 0 = steady
    float q = 0.7f;            // noise filter resonance
    float vibratoHz = 0.0f;
    float vibratoDepth = 0.0f; // fraction of the frequency
    float tremoloHz = 0.0f;
    float tremoloDepth = 0.0f; // fraction of the level
};

// The first field that makes a voice unplayable, or "" when it can be played: freq
// and q must be above 0, the times and freqEnd not negative (NaN fails either rule).
inline std::string_view UnplayableField(const SynthVoice& voice)
{
    if (!(voice.freq > 0.0f)) {
        return "freq";
    }
    if (!(voice.q > 0.0f)) {
        return "q";
    }
    const std::pair<std::string_view, float> notNegative[] = {
        {"freqEnd", voice.freqEnd}, {"start", voice.start},     {"hold", voice.hold},      {"attack", voice.attack},
        {"decay", voice.decay},     {"release", voice.release}, {"fmDecay", voice.fmDecay},
    };
    for (const auto& [name, value] : notNegative) {
        if (!(value >= 0.0f)) {
            return name;
        }
    }
    return "";
}

// Seconds from the voice's start to the end of its release.
inline float VoiceLength(const SynthVoice& voice) { return voice.hold + voice.release; }

// Adds the voice into `target`. With `wrap` the part past the end continues at the
// start (loops); otherwise it is cut at the end of the buffer.
void RenderVoice(const SynthVoice& voice, std::span<float> target, int rate, NoiseGenerator& noise, bool wrap);

} // namespace bd::synth
