// Cost of the game's synthesised clips: what a start pays for the bank (its clips are
// made on first use), the whole bank made at once (clips in parallel, as a window with
// sound does after its first frame) and each clip alone, so a slow recipe shows up by name.
#include "platform/audio/SoundBank.h"
#include "platform/audio/SynthClips.h"
#include "services/clips/GameSounds.h"

#include <benchmark/benchmark.h>

namespace {

void BM_SoundBankStart(benchmark::State& state)
{
    for (auto _ : state) {
        bd::SoundBank bank(bd::GameSounds::Recipes());
        benchmark::DoNotOptimize(bank.clips().data());
    }
}
BENCHMARK(BM_SoundBankStart)->Unit(benchmark::kMillisecond);

void BM_SoundBankRenderAll(benchmark::State& state)
{
    for (auto _ : state) {
        bd::SoundBank bank(bd::GameSounds::Recipes());
        bank.RenderAll();
        benchmark::DoNotOptimize(bank.clips().data());
    }
}
BENCHMARK(BM_SoundBankRenderAll)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SynthesizeClip(benchmark::State& state)
{
    const bd::ClipRecipe& recipe = bd::GameSounds::Recipes()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(std::string(recipe.name));
    for (auto _ : state) {
        bd::AudioClip clip = bd::SynthesizeClip(recipe);
        benchmark::DoNotOptimize(clip.samples().data());
    }
}
BENCHMARK(BM_SynthesizeClip)->DenseRange(0, static_cast<int>(bd::GameSounds::Recipes().size()) - 1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
