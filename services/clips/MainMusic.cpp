// The main background music: a light swung lounge tune in C, 16 bars at 128 BPM
// (exactly 30 s, synthesised at half rate), electric-piano chords, a round bass, a vibraphone melody and
// soft drums, low-passed with a little room. The score is data; notes that ring
// past the last bar and the room's tail wrap to the start, so the loop is seamless.
#include "services/clips/ClipRenderers.h"

#include "platform/audio/synth/Biquad.h"
#include "platform/audio/synth/RoomReverb.h"
#include "platform/audio/synth/SignalOps.h"
#include "platform/audio/synth/SynthVoice.h"

#include <array>
#include <cmath>

namespace bd::clips {

using namespace bd::synth; // the engine's synthesis kit: voices, filters, reverb

namespace {

constexpr float kBeatsPerMinute = 128.0f;
constexpr int kBars = 16;
constexpr float kSwing = 0.6f; // where an off-beat eighth lands within its beat

struct Note {
    float beat;   // within the bar
    float length; // beats
    int midi;
};

struct Bar {
    std::array<int, 4> chord; // electric-piano voicing (rootless, close)
    std::array<Note, 4> bass;
};

// I-vi-ii-V, then iii-VI-ii-V back to the top. Bass: root, fifth, chromatic approach.
constexpr std::array<Bar, 8> kProgression = {{
    {{52, 55, 59, 62}, {{{0, 1.9f, 36}, {2, 0.9f, 43}, {3, 0.9f, 44}, {0, 0, 0}}}}, // Cmaj9
    {{55, 59, 60, 64}, {{{0, 1.9f, 45}, {2, 0.9f, 40}, {3, 0.9f, 39}, {0, 0, 0}}}}, // Am9
    {{53, 57, 60, 64}, {{{0, 1.9f, 38}, {2, 0.9f, 45}, {3, 0.9f, 44}, {0, 0, 0}}}}, // Dm9
    {{53, 57, 59, 64}, {{{0, 1.9f, 43}, {2, 0.9f, 38}, {3, 0.9f, 41}, {0, 0, 0}}}}, // G13
    {{55, 59, 62, 66}, {{{0, 1.9f, 40}, {2, 0.9f, 47}, {3, 0.9f, 46}, {0, 0, 0}}}}, // Em9
    {{55, 59, 61, 66}, {{{0, 1.9f, 45}, {2, 0.9f, 40}, {3, 0.9f, 37}, {0, 0, 0}}}}, // A13
    {{53, 57, 60, 64}, {{{0, 1.9f, 38}, {2, 0.9f, 45}, {3, 0.9f, 44}, {0, 0, 0}}}}, // Dm9
    {{53, 57, 59, 64}, {{{0, 1.9f, 43}, {2, 0.9f, 38}, {3, 0.9f, 35}, {0, 0, 0}}}}, // G13
}};

struct MelodyNote {
    int bar;
    Note note;
};

// Bars 0-7: the tune; bars 8-15: a lower, sparser answer over the same chords.
constexpr MelodyNote kMelody[] = {
    {0, {0, 1.5f, 76}}, {0, {1.5f, 0.5f, 74}}, {0, {2, 1, 76}}, {0, {3, 1, 79}},
    {1, {0, 2, 81}}, {1, {2, 1, 79}}, {1, {3, 1, 76}},
    {2, {0, 1.5f, 77}}, {2, {1.5f, 0.5f, 76}}, {2, {2, 1, 77}}, {2, {3, 1, 81}},
    {3, {0, 2.5f, 79}}, {3, {3, 0.5f, 77}}, {3, {3.5f, 0.5f, 76}},
    {4, {0, 1.5f, 74}}, {4, {1.5f, 0.5f, 76}}, {4, {2, 1, 79}}, {4, {3, 1, 83}},
    {5, {0, 2, 81}}, {5, {2, 1, 79}}, {5, {3, 1, 73}},
    {6, {0, 1, 74}}, {6, {1, 1, 77}}, {6, {2, 1, 81}}, {6, {3, 1, 84}},
    {7, {0, 1.5f, 83}}, {7, {1.5f, 0.5f, 81}}, {7, {2, 1, 79}}, {7, {3, 1, 77}},
    {8, {0.5f, 0.5f, 72}}, {8, {1, 0.5f, 74}}, {8, {1.5f, 1, 76}}, {8, {2.5f, 1.5f, 71}},
    {9, {0, 2, 72}}, {9, {2.5f, 0.5f, 69}}, {9, {3, 1, 72}},
    {10, {0.5f, 0.5f, 74}}, {10, {1, 0.5f, 77}}, {10, {1.5f, 1, 81}}, {10, {2.5f, 1.5f, 76}},
    {11, {0, 2, 74}}, {11, {2, 1, 71}}, {11, {3, 1, 67}},
    {12, {0.5f, 0.5f, 71}}, {12, {1, 0.5f, 74}}, {12, {1.5f, 1, 79}}, {12, {2.5f, 1.5f, 78}},
    {13, {0, 1.5f, 76}}, {13, {1.5f, 0.5f, 73}}, {13, {2, 2, 69}},
    {14, {0, 1, 77}}, {14, {1, 1, 76}}, {14, {2, 1, 74}}, {14, {3, 1, 72}},
    {15, {0, 1, 71}}, {15, {1, 1, 74}}, {15, {2, 1, 77}}, {15, {3, 1, 74}},
};

// Electric-piano comping: on one and on the "and" of two.
constexpr Note kCompHits[] = {{0, 1.3f, 0}, {1.5f, 1.2f, 0}};

// Instruments: pitch, start and length are filled in per note.
constexpr SynthVoice kElectricPiano{.wave = Wave::Sine, .gain = 0.07f, .attack = 0.004f, .decay = 0.9f, .release = 0.25f,
                                    .fmRatio = 1.0f, .fmIndex = 1.4f, .fmDecay = 0.25f};
constexpr SynthVoice kBass{.wave = Wave::Sine, .gain = 0.42f, .attack = 0.006f, .decay = 0.5f, .release = 0.08f,
                           .fmRatio = 1.0f, .fmIndex = 0.9f, .fmDecay = 0.12f};
constexpr SynthVoice kVibes{.wave = Wave::Sine, .gain = 0.22f, .attack = 0.003f, .decay = 0.7f, .release = 0.18f,
                            .fmRatio = 4.0f, .fmIndex = 0.7f, .fmDecay = 0.05f, .tremoloHz = 5.5f, .tremoloDepth = 0.3f};
constexpr SynthVoice kKick{.wave = Wave::Sine, .hold = 0.12f, .freq = 120, .freqEnd = 48, .glide = 0.05f, .gain = 0.35f,
                           .attack = 0.002f, .decay = 0.07f, .release = 0.05f};
constexpr SynthVoice kRim{.wave = Wave::NoiseBand, .hold = 0.05f, .freq = 2200, .gain = 0.13f, .attack = 0.001f, .decay = 0.04f,
                          .release = 0.05f, .q = 0.8f};
constexpr SynthVoice kRimBody{.wave = Wave::Sine, .hold = 0.02f, .freq = 330, .gain = 0.08f, .attack = 0.001f, .decay = 0.015f,
                              .release = 0.02f};
constexpr SynthVoice kHat{.wave = Wave::NoiseHigh, .hold = 0.015f, .freq = 7000, .gain = 0.07f, .attack = 0.001f, .decay = 0.012f,
                          .release = 0.02f};

float MidiToHz(int midi) { return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f); }

float Swung(float beat)
{
    float whole = std::floor(beat);
    return std::fabs(beat - whole - 0.5f) < 1e-3f ? whole + kSwing : beat;
}

// Places notes into the loop. Identical notes (the accompaniment repeats every
// eight bars, chords share tones) are rendered once and copied, which keeps the
// whole tune to a few milliseconds of synthesis.
class Arranger {
public:
    Arranger(std::vector<float>& samples, int rate, NoiseGenerator& noise)
        : samples_(samples), rate_(rate), noise_(noise), beatSeconds_(60.0f / kBeatsPerMinute)
    {
    }

    void Play(const SynthVoice& instrument, int bar, float beat, float lengthBeats, float hz, float gain = 1.0f)
    {
        const float start = (static_cast<float>(bar * 4) + Swung(beat)) * beatSeconds_;
        AddWrapped(samples_, std::llround(start * static_cast<float>(rate_)), Rendered(instrument, lengthBeats, hz, gain));
    }

private:
    struct RenderedNote {
        const SynthVoice* instrument;
        float lengthBeats, hz, gain;
        std::vector<float> samples;
    };

    const std::vector<float>& Rendered(const SynthVoice& instrument, float lengthBeats, float hz, float gain)
    {
        for (const RenderedNote& note : cache_) {
            if (note.instrument == &instrument && note.lengthBeats == lengthBeats && note.hz == hz && note.gain == gain) {
                return note.samples;
            }
        }
        SynthVoice voice = instrument;
        voice.start = 0.0f;
        if (lengthBeats > 0.0f) {
            voice.hold = lengthBeats * beatSeconds_;
        }
        if (hz > 0.0f) {
            voice.freq = hz;
        }
        voice.gain *= gain;
        std::vector<float> samples(static_cast<std::size_t>(VoiceLength(voice) * static_cast<float>(rate_)) + 1, 0.0f);
        RenderVoice(voice, samples, rate_, noise_, false);
        cache_.push_back({&instrument, lengthBeats, hz, gain, std::move(samples)});
        return cache_.back().samples;
    }

    std::vector<float>& samples_;
    int rate_;
    NoiseGenerator& noise_;
    float beatSeconds_;
    std::vector<RenderedNote> cache_;
};

} // namespace

std::vector<float> RenderMainMusic(int outputRate, NoiseGenerator& noise)
{
    // Everything is under 4.5 kHz: synthesise at half rate, double at the end.
    const int rate = outputRate / 2;
    const float seconds = static_cast<float>(kBars * 4) * 60.0f / kBeatsPerMinute;
    std::vector<float> samples(static_cast<std::size_t>(std::lround(seconds * static_cast<float>(rate))), 0.0f);
    Arranger arranger(samples, rate, noise);

    for (int bar = 0; bar < kBars; ++bar) {
        const Bar& harmony = kProgression[static_cast<std::size_t>(bar) % kProgression.size()];
        for (const Note& hit : kCompHits) {
            for (int midi : harmony.chord) {
                arranger.Play(kElectricPiano, bar, hit.beat, hit.length, MidiToHz(midi), hit.beat == 0 ? 1.0f : 0.8f);
            }
        }
        for (const Note& note : harmony.bass) {
            if (note.length > 0.0f) {
                arranger.Play(kBass, bar, note.beat, note.length, MidiToHz(note.midi), note.beat == 0 ? 1.0f : 0.85f);
            }
        }
        for (int beat = 0; beat < 4; ++beat) {
            if (beat % 2 == 0) {
                arranger.Play(kKick, bar, static_cast<float>(beat), 0, 0, beat == 0 ? 1.0f : 0.8f);
            } else {
                arranger.Play(kRim, bar, static_cast<float>(beat), 0, 0);
                arranger.Play(kRimBody, bar, static_cast<float>(beat), 0, 0);
            }
            arranger.Play(kHat, bar, static_cast<float>(beat), 0, 0, 0.6f);
            arranger.Play(kHat, bar, static_cast<float>(beat) + 0.5f, 0, 0, 1.0f);
        }
    }
    for (const MelodyNote& entry : kMelody) {
        // Vibes ring: let each note sound a little longer than written.
        arranger.Play(kVibes, entry.bar, entry.note.beat, entry.note.length * 0.9f, MidiToHz(entry.note.midi));
    }

    // Warm it: no fizz above a few kHz, a touch of room.
    Biquad warmth = Biquad::LowPass(4500.0f, 0.7f, rate);
    ProcessLooped(samples, static_cast<std::size_t>(rate / 4), [&](float x) { return warmth.Process(x); });
    RoomReverb room(rate, 0.8f, 0.4f);
    room.ApplyLooped(samples, 1.0f, 0.25f);
    return UpsampleLooped2x(samples);
}

} // namespace bd::clips
