#include "platform/audio/synth/FastSine.h"
#include "platform/audio/synth/RoomReverb.h"
#include "platform/audio/synth/SignalOps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace bd::synth {
namespace {

constexpr double kTwoPi = 6.283185307179586;

TEST(FastSine, MatchesTheLibrarySineOverManyCycles)
{
    for (float phase = -40.0f; phase < 40.0f; phase += 0.000731f) {
        ASSERT_NEAR(FastSine::Sin(phase), std::sin(kTwoPi * phase), 2e-6) << "phase " << phase;
    }
    for (float phase : {-1.25f, -0.5f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        EXPECT_NEAR(FastSine::Cos(phase), std::cos(kTwoPi * phase), 2e-6) << "phase " << phase;
        EXPECT_NEAR(FastSine::Triangle(phase), 1.0 - 4.0 * std::fabs(phase - std::round(phase)), 1e-6) << "phase " << phase;
    }
}

TEST(UpsampleLooped2x, ReproducesAPeriodicToneAtTwiceTheRateAcrossTheWrap)
{
    // 2 kHz, a tenth of a second at 24 kHz: a whole number of cycles.
    std::vector<float> low(2400);
    for (std::size_t i = 0; i < low.size(); ++i) {
        low[i] = static_cast<float>(std::sin(kTwoPi * 2000.0 * static_cast<double>(i) / 24000.0));
    }
    std::vector<float> high = UpsampleLooped2x(low);
    ASSERT_EQ(high.size(), 2 * low.size());
    double worst = 0.0;
    for (std::size_t i = 0; i < high.size(); ++i) { // includes the samples next to the wrap
        double expected = std::sin(kTwoPi * 2000.0 * static_cast<double>(i) / 48000.0);
        worst = std::max(worst, std::fabs(high[i] - expected));
    }
    EXPECT_LT(worst, 3e-3); // about -50 dB
}

// The room's tail from sound at the loop's end must ring on at its start.
TEST(RoomReverb, LoopedTailWrapsToTheStart)
{
    std::vector<float> loop(48000, 0.0f);
    loop[loop.size() - 2400] = 1.0f; // 50 ms before the end
    RoomReverb room(48000, 0.8f, 0.4f);
    room.ApplyLooped(loop, 0.0f, 1.0f);
    auto energy = [&](std::size_t from, std::size_t to) {
        double sum = 0.0;
        for (std::size_t i = from; i < to; ++i) {
            sum += static_cast<double>(loop[i]) * loop[i];
        }
        return sum;
    };
    EXPECT_GT(energy(0, 4800), 10.0 * energy(30000, 34800)) << "no tail after the wrap";
    EXPECT_GT(energy(0, 4800), 0.0);
}

TEST(LoudnessDb, FollowsGainAndCountsShortSoundsOverTheirWindow)
{
    auto tone = [](float seconds, float amplitude) {
        std::vector<float> samples(static_cast<std::size_t>(seconds * 48000.0f));
        for (std::size_t i = 0; i < samples.size(); ++i) {
            samples[i] = amplitude * static_cast<float>(std::sin(kTwoPi * 1000.0 * static_cast<double>(i) / 48000.0));
        }
        return samples;
    };
    float full = LoudnessDb(tone(1.0f, 1.0f), 48000);
    EXPECT_NEAR(LoudnessDb(tone(1.0f, 0.1f), 48000), full - 20.0f, 0.1f);
    // 50 ms in a 200 ms window: a quarter of the energy.
    EXPECT_NEAR(LoudnessDb(tone(0.05f, 1.0f), 48000), full - 6.0f, 0.3f);
}

} // namespace
} // namespace bd::synth
