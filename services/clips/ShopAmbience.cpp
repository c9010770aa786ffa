// The shop's room sound, 20 s: a soft air-conditioned room tone, a murmur of
// distant unintelligible talk and now and then a faraway snip of scissors. The
// murmur is formant-filtered pulse trains (vowel-like syllables) rendered at a
// quarter rate, since it is muffled below 1.5 kHz anyway. Every voice and every
// filter wraps around the loop, so it repeats without a seam.
#include "services/clips/ClipRenderers.h"

#include "platform/audio/synth/Biquad.h"
#include "platform/audio/synth/FastSine.h"
#include "platform/audio/synth/RoomReverb.h"
#include "platform/audio/synth/SignalOps.h"
#include "platform/audio/synth/StateVariableFilter.h"
#include "platform/audio/synth/SynthVoice.h"

#include <array>
#include <cmath>

namespace bd::clips {

using namespace bd::synth; // the engine's synthesis kit: voices, filters, reverb

namespace {

constexpr int kSeconds = 20;
constexpr int kMurmurDivider = 2; // of the half rate the ambience is built at

struct Vowel {
    float first, second; // formant frequencies, Hz
};
constexpr std::array<Vowel, 6> kVowels = {{{730, 1090}, {530, 1840}, {270, 2290}, {570, 840}, {300, 870}, {500, 1500}}};

struct Speaker {
    float pitch; // Hz
    float level;
};
constexpr std::array<Speaker, 4> kSpeakers = {{{112, 1.0f}, {128, 0.7f}, {205, 0.8f}, {228, 0.55f}}};

// One speaker's talk over a whole loop, starting at a random point of it so that
// the speakers never fall silent together at the loop point.
void AddSpeaker(std::vector<float>& murmur, int rate, const Speaker& speaker, NoiseGenerator& noise)
{
    const auto count = murmur.size();
    const float fs = static_cast<float>(rate);
    const auto offset = static_cast<std::size_t>(noise.Unit() * static_cast<float>(count));
    StateVariableFilter first;
    StateVariableFilter second;
    float phase = 0.0f;
    float formant1 = 500.0f;
    float formant2 = 1500.0f;
    const float glide = 1.0f - std::exp(-1.0f / (0.03f * fs)); // formants move, they don't jump

    // Lay out phrases in the speaker's own time [0, count): silent at both ends.
    std::size_t t = static_cast<std::size_t>(noise.Range(0.2f, 1.5f) * fs);
    const std::size_t tailRoom = static_cast<std::size_t>(0.5f * fs);
    while (t + tailRoom < count) {
        std::size_t phraseEnd = std::min(count - tailRoom, t + static_cast<std::size_t>(noise.Range(1.2f, 3.5f) * fs));
        float declination = 1.1f;
        while (t < phraseEnd) {
            const auto syllable = static_cast<std::size_t>(noise.Range(0.12f, 0.28f) * fs);
            const Vowel& vowel = kVowels[static_cast<std::size_t>(noise.Unit() * kVowels.size()) % kVowels.size()];
            const float pitch = speaker.pitch * declination * noise.Range(0.92f, 1.1f);
            const float loudness = speaker.level * noise.Range(0.6f, 1.0f);
            declination *= 0.985f;
            for (std::size_t i = 0; i < syllable; ++i) {
                float x = static_cast<float>(i) / static_cast<float>(syllable);
                float envelope = FastSine::Sin(0.5f * x);
                formant1 += (vowel.first - formant1) * glide;
                formant2 += (vowel.second - formant2) * glide;
                if (i % 32 == 0) {
                    first.SetCutoff(formant1, 6.0f, rate);
                    second.SetCutoff(formant2, 8.0f, rate);
                }
                // Glottal source: a falling ramp, softened.
                phase += pitch * (1.0f - 0.05f * x) / fs;
                phase = phase >= 1.0f ? phase - 1.0f : phase;
                float source = 1.0f - 2.0f * phase;
                float voiced = first.Process(source).band / 6.0f + 0.5f * second.Process(source).band / 8.0f;
                murmur[(offset + t + i) % count] += voiced * envelope * loudness;
            }
            t += syllable + static_cast<std::size_t>(noise.Range(0.0f, 0.06f) * fs);
        }
        t += static_cast<std::size_t>(noise.Range(0.6f, 2.5f) * fs);
    }
}

} // namespace

std::vector<float> RenderShopAmbience(int outputRate, NoiseGenerator& noise)
{
    // Nothing here is above 6.5 kHz: synthesise at half rate, double at the end.
    const int rate = outputRate / 2;
    const std::size_t count = static_cast<std::size_t>(kSeconds) * static_cast<std::size_t>(rate);
    const int murmurRate = rate / kMurmurDivider;
    const std::size_t murmurCount = count / kMurmurDivider;

    std::vector<float> murmur(murmurCount, 0.0f);
    for (const Speaker& speaker : kSpeakers) {
        AddSpeaker(murmur, murmurRate, speaker, noise);
    }

    std::vector<float> samples(count, 0.0f);
    // Up to the ambience rate by linear interpolation that wraps to the start.
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t index = i / kMurmurDivider;
        float t = static_cast<float>(i % kMurmurDivider) / kMurmurDivider;
        float a = murmur[index];
        float b = murmur[(index + 1) % murmurCount];
        samples[i] = (a + (b - a) * t) * 0.5f;
    }

    // The talk is muffled by distance; this also removes the interpolation's images.
    Biquad muffle = Biquad::LowPass(1500.0f, 0.6f, rate);
    ProcessLooped(samples, static_cast<std::size_t>(rate / 4), [&](float x) { return muffle.Process(x); });

    // Scissors at the far chair: a few snips every few seconds.
    for (float at = noise.Range(0.5f, 2.0f); at < static_cast<float>(kSeconds); at += noise.Range(3.0f, 6.0f)) {
        int snips = 2 + static_cast<int>(noise.Unit() * 3.0f);
        for (int s = 0; s < snips; ++s) {
            SynthVoice snip{.wave = Wave::NoiseBand, .start = at + 0.2f * static_cast<float>(s), .hold = 0.004f, .freq = noise.Range(4500.0f, 6500.0f),
                            .gain = 0.12f, .attack = 0.0005f, .decay = 0.003f, .release = 0.01f, .q = 3.0f};
            RenderVoice(snip, samples, rate, noise, true);
        }
    }

    RoomReverb room(rate, 0.84f, 0.5f);
    room.ApplyLooped(samples, 0.6f, 0.6f);

    // Room tone: the air of the shop, steady and low.
    Biquad air = Biquad::LowPass(450.0f, 0.5f, rate);
    std::vector<float> tone(count);
    for (float& sample : tone) {
        sample = noise.Bipolar();
    }
    ProcessLooped(tone, static_cast<std::size_t>(rate / 4), [&](float x) { return air.Process(x); });
    for (std::size_t i = 0; i < count; ++i) {
        samples[i] += tone[i] * 0.2f;
    }
    return UpsampleLooped2x(samples);
}

} // namespace bd::clips
