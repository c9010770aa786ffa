// The tools' working sounds. Each is exactly one loop long and seamless by
// construction: periodic parts have a whole number of cycles per loop, filters run
// with ProcessLooped, and events near the end wrap to the start.
#include "services/clips/ClipRenderers.h"

#include "platform/audio/synth/Biquad.h"
#include "platform/audio/synth/PeriodicModulation.h"
#include "platform/audio/synth/SignalOps.h"
#include "platform/audio/synth/FastSine.h"
#include "platform/audio/synth/SynthVoice.h"

#include <cmath>

namespace bd::clips {

using namespace bd::synth; // the engine's synthesis kit: voices, filters, reverb

namespace {

constexpr double kTwoPi = 6.283185307179586;

std::vector<float> WhiteNoise(std::size_t count, NoiseGenerator& noise)
{
    std::vector<float> samples(count);
    for (float& sample : samples) {
        sample = noise.Bipolar();
    }
    return samples;
}

void FilterLooped(std::vector<float>& samples, Biquad filter, int rate)
{
    ProcessLooped(samples, static_cast<std::size_t>(rate / 4), [&](float x) { return filter.Process(x); });
}

// A tiny damped sine ping (a bristle, a droplet, a cut hair), wrapped into the loop.
void AddPing(std::vector<float>& target, std::size_t position, float hz, float decaySeconds, float gain, int rate)
{
    auto length = static_cast<std::size_t>(decaySeconds * 5.0f * static_cast<float>(rate));
    float step = std::exp(-1.0f / (decaySeconds * static_cast<float>(rate)));
    float level = gain;
    float phase = 0.0f;
    float increment = hz / static_cast<float>(rate);
    for (std::size_t i = 0; i < length; ++i) {
        // A short rise avoids a step at the ping's start.
        float rise = i < 24 ? static_cast<float>(i) / 24.0f : 1.0f;
        target[(position + i) % target.size()] += FastSine::Sin(phase) * level * rise;
        phase += increment;
        level *= step;
    }
}

} // namespace

std::vector<float> RenderTrimmerLoop(int rate, NoiseGenerator& noise)
{
    // A 120 Hz motor buzz: one period built from harmonics (a housing resonance
    // near 2.2 kHz gives the electric edge) tiled over two seconds.
    const auto period = static_cast<std::size_t>(std::lround(rate / 120.0));
    const std::size_t count = period * 240;
    const double fundamental = static_cast<double>(rate) / static_cast<double>(period);
    std::vector<float> cycle(period, 0.0f);
    for (int harmonic = 1; harmonic * fundamental < 6000.0; ++harmonic) {
        double hz = harmonic * fundamental;
        double resonance = std::exp(-std::pow((hz - 2200.0) / 900.0, 2.0));
        double amplitude = (1.0 / harmonic) * (1.0 + 2.5 * resonance);
        double offset = noise.Unit();
        for (std::size_t i = 0; i < period; ++i) {
            cycle[i] += static_cast<float>(amplitude * std::sin(kTwoPi * (harmonic * static_cast<double>(i) / period + offset)));
        }
    }

    // Blades: bright noise chopped at the motor's rate.
    std::vector<float> blades = WhiteNoise(count, noise);
    FilterLooped(blades, Biquad::HighPass(2500.0f, 0.7f, rate), rate);
    FilterLooped(blades, Biquad::BandPass(6000.0f, 0.8f, rate), rate);

    std::vector<float> samples(count);
    PeriodicModulation wobble(noise, 8, 0.9f, 1.0f);
    for (std::size_t i = 0; i < count; ++i) {
        float position = static_cast<float>(i) / static_cast<float>(count);
        float chop = static_cast<float>(std::sin(kTwoPi * 0.5 * static_cast<double>(i % period) / period));
        samples[i] = (cycle[i % period] + blades[i] * 1.2f * (0.3f + 0.7f * chop * chop)) * wobble.At(position);
    }
    FilterLooped(samples, Biquad::LowPass(7000.0f, 0.7f, rate), rate);
    return samples;
}

std::vector<float> RenderRazorLoop(int rate, NoiseGenerator& noise)
{
    // Fine scraping hiss with a faint crackle of cut stubble, swelling gently.
    const auto count = static_cast<std::size_t>(3 * rate);
    std::vector<float> hiss = WhiteNoise(count, noise);
    FilterLooped(hiss, Biquad::HighPass(1800.0f, 0.7f, rate), rate);
    FilterLooped(hiss, Biquad::Peaking(4500.0f, 0.8f, 6.0f, rate), rate);
    FilterLooped(hiss, Biquad::LowPass(9000.0f, 0.7f, rate), rate);

    std::vector<float> crackle(count, 0.0f);
    for (int i = 0; i < 3 * 120; ++i) {
        float strength = noise.Unit();
        AddPing(crackle, static_cast<std::size_t>(noise.Unit() * static_cast<float>(count)), noise.Range(3000.0f, 7000.0f),
                0.0012f, 0.6f * strength * strength, rate);
    }

    PeriodicModulation swell(noise, 30, 0.6f, 1.0f);
    std::vector<float> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        float level = swell.At(static_cast<float>(i) / static_cast<float>(count));
        samples[i] = (hiss[i] + crackle[i]) * level;
    }
    return samples;
}

std::vector<float> RenderBrushLoop(int rate, NoiseGenerator& noise)
{
    // Six back-and-forth strokes of soft bristles over a faint steady rustle.
    const auto count = static_cast<std::size_t>(3 * rate);
    std::vector<float> samples = WhiteNoise(count, noise);
    FilterLooped(samples, Biquad::LowPass(3000.0f, 0.6f, rate), rate);
    for (float& sample : samples) {
        sample *= 0.12f;
    }
    for (int stroke = 0; stroke < 6; ++stroke) {
        bool push = stroke % 2 == 0;
        SynthVoice voice{
            .wave = Wave::NoiseBand,
            .start = 0.25f + 0.5f * static_cast<float>(stroke) + noise.Range(-0.03f, 0.03f),
            .hold = 0.34f,
            .freq = push ? 1200.0f : 2200.0f,
            .freqEnd = push ? 2400.0f : 1300.0f,
            .gain = push ? 1.0f : 0.8f,
            .attack = 0.12f,
            .release = 0.2f,
            .q = 0.9f,
        };
        RenderVoice(voice, samples, rate, noise, true);
    }
    std::vector<float> bristles(count, 0.0f);
    for (int i = 0; i < 3 * 60; ++i) {
        AddPing(bristles, static_cast<std::size_t>(noise.Unit() * static_cast<float>(count)), noise.Range(2500.0f, 5000.0f),
                0.001f, noise.Range(0.02f, 0.12f), rate);
    }
    for (std::size_t i = 0; i < count; ++i) {
        samples[i] += bristles[i];
    }
    FilterLooped(samples, Biquad::LowPass(6000.0f, 0.7f, rate), rate);
    return samples;
}

std::vector<float> RenderShowerLoop(int rate, NoiseGenerator& noise)
{
    // Spray: bright broadband hiss with a flutter, countless droplet pings and
    // the low splash of water landing.
    const auto count = static_cast<std::size_t>(3 * rate);
    std::vector<float> spray = WhiteNoise(count, noise);
    FilterLooped(spray, Biquad::HighPass(500.0f, 0.7f, rate), rate);
    FilterLooped(spray, Biquad::Peaking(3500.0f, 0.7f, 5.0f, rate), rate);
    FilterLooped(spray, Biquad::LowPass(11000.0f, 0.7f, rate), rate);

    std::vector<float> splash = WhiteNoise(count, noise);
    FilterLooped(splash, Biquad::LowPass(300.0f, 0.7f, rate), rate);

    std::vector<float> droplets(count, 0.0f);
    for (int i = 0; i < 3 * 400; ++i) {
        AddPing(droplets, static_cast<std::size_t>(noise.Unit() * static_cast<float>(count)), noise.Range(1500.0f, 6000.0f),
                noise.Range(0.002f, 0.004f), noise.Range(0.05f, 0.3f), rate);
    }

    PeriodicModulation flutter(noise, 36, 0.85f, 1.0f);
    std::vector<float> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        float level = flutter.At(static_cast<float>(i) / static_cast<float>(count));
        samples[i] = spray[i] * level + splash[i] * 0.6f + droplets[i];
    }
    return samples;
}

} // namespace bd::clips
