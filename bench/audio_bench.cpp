// What the mixer costs on the device thread: one 512-frame buffer (10.7 ms of sound
// at 48 kHz) with N voices playing, at the clips' own rate and resampled to 44.1 kHz;
// and what a one-shot costs the main thread. "allocs" counts heap allocations made
// inside the timed loop (it must stay 0).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "tests/support/CountingAllocator.h"

namespace bd {
namespace {

constexpr int kFrames = 512;

AudioClip NoiseClip()
{
    std::vector<float> samples(AudioMixer::kPreferredSampleRate * 2);
    unsigned state = 1;
    for (float& s : samples) {
        state = state * 1664525u + 1013904223u;
        s = static_cast<float>(state >> 8) / 16777216.0f * 0.02f - 0.01f;
    }
    return AudioClip("noise", AudioMixer::kPreferredSampleRate, std::move(samples));
}

void BM_MixBuffer(benchmark::State& state)
{
    const AudioClip clip = NoiseClip();
    AudioMixer mixer;
    const auto voices = static_cast<int>(state.range(0));
    const auto rate = static_cast<int>(state.range(1));
    for (int i = 0; i < voices; ++i) {
        mixer.PlayMain(mixer.NewSourceId(), clip, 0.5f, true);
    }
    std::vector<float> out(kFrames * AudioMixer::kOutputChannels);
    mixer.Mix(out.data(), kFrames, rate);
    const long before = test::AllocationCount();
    for (auto _ : state) {
        mixer.Mix(out.data(), kFrames, rate);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["allocs"] = static_cast<double>(test::AllocationCount() - before);
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_MixBuffer)
    ->Args({0, 48000})
    ->Args({1, 48000})
    ->Args({8, 48000})
    ->Args({32, 48000})
    ->Args({64, 48000})
    ->Args({8, 44100})
    ->Args({64, 44100});

// A tap on a button: one one-shot into a pool already holding 16 voices.
void BM_PlayOneShot(benchmark::State& state)
{
    const AudioClip clip = NoiseClip();
    AudioMixer mixer;
    for (int i = 0; i < 16; ++i) {
        mixer.PlayMain(mixer.NewSourceId(), clip, 0.5f, true);
    }
    const AudioSourceId source = mixer.NewSourceId();
    const long before = test::AllocationCount();
    for (auto _ : state) {
        mixer.PlayOneShot(source, clip, 1.0f, 1.0f);
        mixer.StopSource(source);
    }
    state.counters["allocs"] = static_cast<double>(test::AllocationCount() - before);
}
BENCHMARK(BM_PlayOneShot);

} // namespace
} // namespace bd

BENCHMARK_MAIN();
