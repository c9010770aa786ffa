// Costs of the outside-service layers on the frame path: the ads network's Pump with
// the game's five units in steady state, and one analytics event written and flushed.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/analytics/NdjsonAnalyticsSink.h"

namespace {

void BM_AdsPumpSteadyState(benchmark::State& state)
{
    bd::SimulatedAdNetwork network(1);
    network.SetSdkKey("bench");
    network.Initialize();
    network.LoadAppOpenAd("app-open");
    network.LoadInterstitial("interstitial");
    network.LoadRewardedAd("rewarded");
    network.CreateBanner("banner", bd::AdAnchor::BottomCenter);
    network.CreateMrec("mrec", bd::AdAnchor::Centered);
    network.ShowBanner("banner");
    for (int i = 0; i < 120; ++i) {
        network.Pump(1.0f / 60.0f);
    }
    for (auto _ : state) {
        network.Pump(1.0f / 60.0f);
        benchmark::DoNotOptimize(network.isShowingFullscreen());
    }
}
BENCHMARK(BM_AdsPumpSteadyState);

void BM_AnalyticsEventWrittenAndFlushed(benchmark::State& state)
{
    const auto folder = std::filesystem::temp_directory_path() / ("bd-bench-analytics-" + std::to_string(::getpid()));
    {
        bd::NdjsonAnalyticsSink sink(folder);
        sink.Initialize();
        for (auto _ : state) {
            sink.AdEvent(bd::AdAction::Show, bd::AdType::RewardedVideo, "GamePlay", "SkipCharacter");
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_AnalyticsEventWrittenAndFlushed);

} // namespace

BENCHMARK_MAIN();
