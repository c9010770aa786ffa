/*
 * Renders one voice, a pitched wave or filtered noise, and adds it to what the target already
 * holds. Each block goes through the same stages: envelope, frequency per sample, waveform, then
 * mixing, with wrap-around for loops. Levels and phases pass between blocks as single numbers, and
 * tables of powers spread them over the samples, so blocks must run in order. Noise voices draw
 * from the caller's generator, so rendering voices in another order changes how they sound.
 */
#include "platform/audio/synth/SynthVoice.h"

#include "platform/audio/synth/FastSine.h"
#include "platform/audio/synth/StateVariableFilter.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace bd::synth {

namespace {

// Voices render in fixed blocks: the per-sample loops below have a constant trip
// count and no cross-iteration state, so they vectorise; the few true recurrences
// (phase sums, the noise filter) stay scalar.
constexpr int kBlock = 64;
using Block = std::array<float, kBlock>;

constexpr float kTwoPi = 6.28318531f;
constexpr int kFilterUpdateInterval = 16;
// Below this (-90 dB) a decaying voice is inaudible and rendering stops.
constexpr float kSilentLevel = 3e-5f;

// Wraps a phase into one cycle, which keeps the running sums small enough for float precision. The
// cast truncates towards zero, so negatives need the correction: -0.25 truncates to 0, whole
// becomes -1 and the result is 0.75. The phase must fit in an int.
float Fraction(float phase)
{
    float whole = static_cast<float>(static_cast<int>(phase));
    whole -= phase < whole ? 1.0f : 0.0f;
    return phase - whole;
}

// Branch-free clamp to [0, 1] (std::clamp stops the vectoriser).
float Clamp01(float x)
{
    // For x = 1.5, low is 1.5, over is -0.5 and the result 1. For x = -2, low is 0, over is 1 and
    // the result 0.
    float low = 0.5f * (x + std::fabs(x));
    float over = 1.0f - low;
    return 1.0f - 0.5f * (over + std::fabs(over));
}

// Raised-cosine ramp from 0 to 1 over t in [0, 1].
float Rise(float t) { return 0.5f - 0.5f * FastSine::Cos(0.5f * t); }

// Entry i is step to the power i, from 1 up to the 63rd power. Moving on a whole block therefore
// takes the last entry times one more step. A step of 1 gives a table of ones, which is how a
// voice without decay is expressed.
Block Powers(float step)
{
    Block powers{};
    float value = 1.0f;
    for (float& power : powers) {
        power = value;
        value *= step;
    }
    return powers;
}

bool IsNoise(Wave wave) { return wave == Wave::NoiseBand || wave == Wave::NoiseLow || wave == Wave::NoiseHigh; }

} // namespace

void RenderVoice(const SynthVoice& voice, std::span<float> target, int rate, NoiseGenerator& noise, bool wrap)
{
    if (target.empty() || voice.gain == 0.0f) {
        return;
    }
    const float fs = static_cast<float>(rate);
    const float inverseRate = 1.0f / fs;
    const auto size = static_cast<long long>(target.size());
    const long long first = std::llround(voice.start * fs);
    const auto holdSamples = static_cast<long long>(voice.hold * fs);
    const long long releaseSamples = std::max(1LL, static_cast<long long>(voice.release * fs));
    // The attack runs inside the hold and adds no length: 0.5 s of hold and 0.25 s of release at
    // 44100 Hz make 22050 + 11025 = 33075 samples. Release and attack last at least one sample
    // because both are divisors below.
    const long long count = holdSamples + releaseSamples;
    const long long attackSamples = std::max(1LL, static_cast<long long>(voice.attack * fs));

    // Without a glide time the pitch moves over the whole hold; without an end frequency it stays
    // at freq.
    const float glideSeconds = voice.glide > 0.0f ? voice.glide : std::max(voice.hold, 1.0f / fs);
    const auto glideSamples = static_cast<long long>(glideSeconds * fs);
    const float endFreq = voice.freqEnd > 0.0f ? voice.freqEnd : voice.freq;
    // The same ratio at every sample makes the glide even in pitch: from 440 to 880 Hz it passes
    // 622 Hz halfway. voice.freq is a divisor and must not be zero, even for noise.
    const float glideStep = std::pow(endFreq / voice.freq, 1.0f / static_cast<float>(std::max(1LL, glideSamples)));
    const bool glides = endFreq != voice.freq;
    // decay is a time constant: after that many seconds the level is down to 1/e, about 0.37.
    const Block decayPowers = Powers(voice.decay > 0.0f ? std::exp(-1.0f / (voice.decay * fs)) : 1.0f);
    const Block fmPowers = Powers(voice.fmDecay > 0.0f ? std::exp(-1.0f / (voice.fmDecay * fs)) : 1.0f);
    const Block glidePowers = Powers(glideStep);

    float freq = voice.freq;
    float decayLevel = 1.0f;
    float fmIndex = voice.fmIndex / kTwoPi; // in cycles
    float phase = 0.0f;
    float modPhase = 0.0f;
    float vibratoPhase = 0.0f;
    float tremoloPhase = 0.0f;
    StateVariableFilter filter;

    Block envelope{};
    Block frequency{};
    Block carrier{};
    Block value{};

    for (long long blockStart = 0; blockStart < count; blockStart += kBlock) {
        const int n = static_cast<int>(std::min<long long>(kBlock, count - blockStart));

        // Envelope.
        for (int i = 0; i < kBlock; ++i) {
            envelope[i] = decayLevel * decayPowers[i] * voice.gain;
        }
        if (blockStart < attackSamples) {
            for (int i = 0; i < kBlock; ++i) {
                float t = Clamp01(static_cast<float>(blockStart + i) / static_cast<float>(attackSamples));
                envelope[i] *= Rise(t);
            }
        }
        // Tests the block's end so that a release starting mid-block is caught. With a hold of 100
        // samples, the block from 64 to 127 enters here, and the clamp keeps t at 0 up to sample
        // 100, leaving those at full level.
        if (blockStart + kBlock > holdSamples) {
            for (int i = 0; i < kBlock; ++i) {
                float t = Clamp01(static_cast<float>(blockStart + i - holdSamples) / static_cast<float>(releaseSamples));
                envelope[i] *= 1.0f - Rise(t);
            }
        }
        if (voice.tremoloDepth > 0.0f) {
            const float step = voice.tremoloHz / fs;
            for (int i = 0; i < kBlock; ++i) {
                // Tremolo only lowers the level, swinging between 1 and 1 - tremoloDepth and
                // starting at 1.
                envelope[i] *= 1.0f - voice.tremoloDepth * (0.5f - 0.5f * FastSine::Cos(tremoloPhase + step * static_cast<float>(i)));
            }
            tremoloPhase = Fraction(tremoloPhase + step * kBlock);
        }

        // Instantaneous frequency: glide, then vibrato.
        if (glides && blockStart < glideSamples) {
            for (int i = 0; i < kBlock; ++i) {
                frequency[i] = blockStart + i < glideSamples ? freq * glidePowers[i] : endFreq;
            }
            // Advances 64 steps, or lands exactly on endFreq so that no rounding error remains
            // after the glide.
            freq = blockStart + kBlock < glideSamples ? freq * glidePowers[kBlock - 1] * glideStep : endFreq;
        } else {
            frequency.fill(glides ? endFreq : freq);
        }
        if (voice.vibratoDepth > 0.0f) {
            const float step = voice.vibratoHz / fs;
            for (int i = 0; i < kBlock; ++i) {
                frequency[i] *= 1.0f + voice.vibratoDepth * FastSine::Sin(vibratoPhase + step * static_cast<float>(i));
            }
            vibratoPhase = Fraction(vibratoPhase + step * kBlock);
        }

        const bool steadyPitch = voice.vibratoDepth <= 0.0f && !(glides && blockStart < glideSamples);
        if (IsNoise(voice.wave)) {
            for (int i = 0; i < n; ++i) {
                // True for the voice's first sample as well, so the filter has its cutoff before
                // it processes anything. SetCutoff computes a tangent, which is too costly to
                // repeat per sample.
                if ((blockStart + i) % kFilterUpdateInterval == 0) {
                    filter.SetCutoff(frequency[i], voice.q, rate);
                }
                auto out = filter.Process(noise.Bipolar());
                // The band output peaks at a gain of q, so dividing by q brings its centre back to
                // unity. voice.q must not be zero here.
                value[i] = voice.wave == Wave::NoiseBand ? out.band / voice.q
                         : voice.wave == Wave::NoiseLow  ? out.low
                                                         : out.high;
            }
        } else {
            // Phase: a running sum of the frequency (scalar, cheap).
            const float startPhase = phase;
            // At a constant frequency the phase is a straight line that can be computed from the
            // index; glides and vibrato need the running sum.
            if (steadyPitch) {
                const float step = frequency[0] * inverseRate;
                for (int i = 0; i < kBlock; ++i) {
                    carrier[i] = startPhase + step * static_cast<float>(i);
                }
                phase = startPhase + step * kBlock;
            } else {
                for (int i = 0; i < kBlock; ++i) {
                    carrier[i] = phase;
                    phase += frequency[i] * inverseRate;
                }
            }
            if (voice.fmRatio > 0.0f) {
                // The modulator follows the carrier's pitch at `fmRatio`.
                for (int i = 0; i < kBlock; ++i) {
                    float modulator = modPhase + voice.fmRatio * (carrier[i] - startPhase);
                    carrier[i] += fmIndex * fmPowers[i] * FastSine::Sin(modulator);
                }
                // Has to come before phase is wrapped: the difference is this block's advance, and
                // wrapping first would lose its whole cycles.
                modPhase = Fraction(modPhase + voice.fmRatio * (phase - startPhase));
                fmIndex *= fmPowers[kBlock - 1] * fmPowers[1];
            }
            phase = Fraction(phase);
            switch (voice.wave) {
            case Wave::Triangle:
                for (int i = 0; i < kBlock; ++i) {
                    value[i] = FastSine::Triangle(carrier[i]);
                }
                break;
            case Wave::Soft:
                // tanh-like saturation of a sine: odd harmonics that fall off quickly.
                for (int i = 0; i < kBlock; ++i) {
                    float x = 2.5f * FastSine::Sin(carrier[i]);
                    // Flattens the crests: before the last factor, the sine's peak (x = 2.5) gives
                    // 0.998 and half its height (x = 1.25) already 0.87.
                    value[i] = x * (27.0f + x * x) / (27.0f + 9.0f * x * x) * 1.0145f;
                }
                break;
            default:
                for (int i = 0; i < kBlock; ++i) {
                    value[i] = FastSine::Sin(carrier[i]);
                }
                break;
            }
        }

        // Into the target in contiguous runs, wrapping for loops.
        long long index = first + blockStart;
        if (wrap) {
            // Brings any start, negative ones included, into the loop; the run loop below then
            // handles blocks that cross the end.
            index = ((index % size) + size) % size;
        }
        int done = 0;
        while (done < n) {
            if (index >= size) {
                if (!wrap) {
                    // Later blocks lie further past the end, so nothing of this voice is left to
                    // add.
                    return;
                }
                index -= size;
            }
            int run = static_cast<int>(std::min<long long>(n - done, size - index));
            // Skipped samples still use up their part of the voice. Starting at -70, the first
            // block is dropped whole, and the second skips 6 samples and writes 58 from index 0.
            if (index < 0) { // a one-shot voice that starts before the clip
                int skip = static_cast<int>(std::min<long long>(run, -index));
                done += skip;
                index += skip;
                continue;
            }
            float* out = target.data() + index;
            for (int i = 0; i < run; ++i) {
                out[i] += value[done + i] * envelope[done + i];
            }
            done += run;
            index += run;
        }

        decayLevel *= decayPowers[kBlock - 1] * decayPowers[1];
        // The level is compared before gain, so the cut-off is relative to the voice's own
        // loudness. Without decay it stays at 1 and the voice runs its full length.
        if (decayLevel < kSilentLevel) {
            return;
        }
    }
}

} // namespace bd::synth
