// The glyph atlas at a window's start: baked from the fonts (a first start) against
// read back from its cache file (every later one).
#include <benchmark/benchmark.h>

#if BARBERSHOP_WINDOW
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/render/gl/GlyphAtlas.h"
#include "platform/ui/UiFont.h"

namespace {

void BM_GlyphAtlasBake(benchmark::State& state)
{
    for (auto _ : state) {
        // A new atlas each pass keeps one load from reusing another's state; its construction and
        // destruction are timed too.
        bd::GlyphAtlas atlas;
        std::string error;
        benchmark::DoNotOptimize(atlas.Load(bd::UiFont::RegularPath(), bd::UiFont::BoldPath(), error));
    }
}
BENCHMARK(BM_GlyphAtlasBake)->Unit(benchmark::kMillisecond);

void BM_GlyphAtlasFromCache(benchmark::State& state)
{
    // The process id keeps benchmark runs going on at the same time from sharing, or deleting, one
    // another's cache file.
    const std::filesystem::path cache =
        std::filesystem::temp_directory_path() / ("bd-glyph-bench-" + std::to_string(::getpid()));
    std::string error;
    {
        // Untimed first load, which leaves the cache file for the timed loads to read.
        bd::GlyphAtlas warm;
        warm.Load(bd::UiFont::RegularPath(), bd::UiFont::BoldPath(), error, cache);
    }
    for (auto _ : state) {
        bd::GlyphAtlas atlas;
        benchmark::DoNotOptimize(atlas.Load(bd::UiFont::RegularPath(), bd::UiFont::BoldPath(), error, cache));
        // Without this check a load that baked instead would be timed as a cache read. Leaving by
        // break, not return, still reaches the file's removal below.
        if (!atlas.fromCache()) {
            state.SkipWithError("the cache was not read");
            break;
        }
    }
    std::filesystem::remove(cache);
}
BENCHMARK(BM_GlyphAtlasFromCache)->Unit(benchmark::kMillisecond);

} // namespace
#endif

BENCHMARK_MAIN();
