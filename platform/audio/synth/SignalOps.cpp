/*
 * Buffer-wide arithmetic for clips: mixing around a loop point, doubling a loop's rate, removing
 * DC, fading edges and measuring peak and loudness. Nothing is remembered between calls. Loops are
 * handled by wrapped indices or a whole-buffer mean so the seam stays intact, while one-shots get
 * a running filter and fades to silence. The loudness meter is the most involved: it sends four
 * parts of the buffer through a shelf and a low cut side by side, collects energy in short blocks,
 * then slides a window over them.
 */
#include "platform/audio/synth/SignalOps.h"

#include "platform/audio/synth/Biquad.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace bd::synth {

void AddWrapped(std::span<float> target, std::ptrdiff_t offset, std::span<const float> source, float gain)
{
    if (target.empty()) {
        return;
    }
    const auto size = static_cast<std::ptrdiff_t>(target.size());
    // The % operator keeps the sign of offset, so the size is added before a second %: offset -3
    // in a target of 10 gives index 7.
    std::ptrdiff_t index = ((offset % size) + size) % size;
    std::size_t done = 0;
    // A source longer than the target laps it as often as needed, adding each time. The __restrict
    // pointers promise that the two buffers don't overlap, so never add a buffer into itself.
    while (done < source.size()) {
        const auto run = std::min(source.size() - done, static_cast<std::size_t>(size - index));
        float* __restrict out = target.data() + index;
        const float* __restrict in = source.data() + done;
        for (std::size_t i = 0; i < run; ++i) {
            out[i] += in[i] * gain;
        }
        done += run;
        index = 0;
    }
}

std::vector<float> UpsampleLooped2x(std::span<const float> input)
{
    // Half-band taps: sinc at the half-sample offsets under a Hann window.
    constexpr int kTaps = 6; // per side
    std::array<float, kTaps> taps{};
    float sum = 0.0f;
    for (int k = 0; k < kTaps; ++k) {
        double t = k + 0.5;
        double sinc = std::sin(3.14159265358979 * t) / (3.14159265358979 * t);
        // Falls to zero at t = 6.5, one step past the last tap at 5.5, so the outermost tap still
        // contributes.
        double window = 0.5 + 0.5 * std::cos(3.14159265358979 * t / (kTaps + 0.5));
        taps[k] = static_cast<float>(sinc * window);
        // Counted twice because each tap weighs one sample on either side of the new one.
        sum += 2.0f * taps[k];
    }
    for (float& tap : taps) {
        tap /= sum; // unity gain at DC
    }

    const std::size_t size = input.size();
    std::vector<float> output(2 * size, 0.0f);
    if (size == 0) {
        return output;
    }
    // The double modulo also serves loops shorter than the filter's reach, where an index may wrap
    // more than once.
    auto at = [&](std::ptrdiff_t i) {
        auto n = static_cast<std::ptrdiff_t>(size);
        return input[static_cast<std::size_t>(((i % n) + n) % n)];
    };
    for (std::size_t n = 0; n < size; ++n) {
        float between = 0.0f;
        // The direct path reads from n - 5 to n + 6, so n + 6 must still lie inside the input.
        if (n >= kTaps && n + kTaps < size) {
            const float* centre = input.data() + n;
            for (int k = 0; k < kTaps; ++k) {
                between += taps[k] * (centre[-k] + centre[k + 1]);
            }
        } else { // near the ends: wrap around the loop
            auto centre = static_cast<std::ptrdiff_t>(n);
            for (int k = 0; k < kTaps; ++k) {
                between += taps[k] * (at(centre - k) + at(centre + k + 1));
            }
        }
        output[2 * n] = input[n];
        output[2 * n + 1] = between;
    }
    return output;
}

void RemoveDc(std::span<float> buffer, int rate, bool looped)
{
    if (buffer.empty()) {
        return;
    }
    if (looped) {
        // A loop's DC is exactly its mean; subtracting it keeps the loop seamless.
        double sum = 0.0;
        for (float sample : buffer) {
            sum += sample;
        }
        const auto mean = static_cast<float>(sum / static_cast<double>(buffer.size()));
        for (float& sample : buffer) {
            sample -= mean;
        }
        return;
    }
    // One-shots: a gentle high-pass at 15 Hz.
    float coefficient = std::exp(-2.0f * 3.14159265f * 15.0f / static_cast<float>(rate));
    float previousIn = 0.0f;
    float previousOut = 0.0f;
    // The difference cancels a constant offset and the feedback term keeps the rest; at 44100 Hz
    // the coefficient is about 0.998. The filter starts from zero state, which would leave a seam
    // in a loop, hence the mean above.
    ProcessOnce(buffer, [&](float x) {
        float y = x - previousIn + coefficient * previousOut;
        previousIn = x;
        previousOut = y;
        return y;
    });
}

void FadeEdges(std::span<float> buffer, int rate, float fadeInSeconds, float fadeOutSeconds)
{
    auto ramp = [&](float seconds) {
        // Capping at half the buffer keeps the two fades from overlapping, and gives 0 for an
        // empty buffer. The + 1 means that even a fade of zero seconds silences the edge sample
        // once the buffer holds two or more.
        return std::min(buffer.size() / 2, static_cast<std::size_t>(seconds * static_cast<float>(rate)) + 1);
    };
    std::size_t fadeIn = ramp(fadeInSeconds);
    std::size_t fadeOut = ramp(fadeOutSeconds);
    for (std::size_t i = 0; i < fadeIn; ++i) {
        buffer[i] *= 0.5f - 0.5f * std::cos(3.14159265f * static_cast<float>(i) / static_cast<float>(fadeIn));
    }
    for (std::size_t i = 0; i < fadeOut; ++i) {
        float gain = 0.5f - 0.5f * std::cos(3.14159265f * static_cast<float>(i) / static_cast<float>(fadeOut));
        buffer[buffer.size() - 1 - i] *= gain;
    }
}

float PeakOf(std::span<const float> buffer)
{
    float peak = 0.0f;
    for (float value : buffer) {
        peak = std::max(peak, std::fabs(value));
    }
    return peak;
}

namespace {

// Four lanes of one biquad in a vector register (a GCC/Clang extension that
// compiles to plain SSE): the weighting runs on four parts of a buffer at once.
using Float4 = float __attribute__((vector_size(16)));

struct Biquad4 {
    float b0, b1, b2, a1, a2;
    Float4 z1{}, z2{};

    Float4 Process(Float4 x)
    {
        Float4 y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

Biquad4 Lanes(const Biquad& filter)
{
    auto c = filter.Coefficients();
    // Only the coefficients are copied; z1 and z2 start at zero whatever the source filter has
    // already processed.
    return {c[0], c[1], c[2], c[3], c[4]};
}

} // namespace

float LoudnessDb(std::span<const float> buffer, int rate)
{
    // The weighting filters are recurrences, slow one sample at a time. Four
    // quarters of the buffer run side by side instead, each quarter's filters
    // warmed up on the 50 ms before it (their memory is far shorter).
    constexpr std::size_t kLanes = 4;
    const std::size_t size = buffer.size();
    const auto warmup = static_cast<std::size_t>(rate / 20);
    Biquad4 shelf = Lanes(Biquad::HighShelf(1500.0f, 0.71f, 4.0f, rate));
    Biquad4 lowCut = Lanes(Biquad::HighPass(60.0f, 0.5f, rate));
    std::array<std::size_t, kLanes> froms{};
    std::array<std::size_t, kLanes> begins{};
    std::array<std::size_t, kLanes> ends{};
    std::size_t longest = 0;
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
        froms[lane] = size * lane / kLanes;
        // One second at 44100 Hz has quarters starting at 0, 11025, 22050 and 33075, and a warm-up
        // of 2205, so the lanes begin at 0, 8820, 19845 and 30870. Lane 0 has nothing before it
        // and starts from silence, as the buffer itself does.
        begins[lane] = froms[lane] > warmup ? froms[lane] - warmup : 0;
        ends[lane] = size * (lane + 1) / kLanes;
        longest = std::max(longest, ends[lane] - begins[lane]);
    }
    // Energy per 10 ms block, straight from the lanes.
    const auto block = static_cast<std::size_t>(std::max(1, rate / 100));
    constexpr std::size_t kWindowBlocks = 20;
    // The extra entry holds the partial block at the end, and keeps the vector non-empty for an
    // empty buffer.
    std::vector<double> energies(size / block + 1, 0.0);
    for (std::size_t i = 0; i < longest; ++i) {
        Float4 x;
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
            std::size_t at = begins[lane] + i;
            // Lanes differ in length, so one that has finished is fed zeros until the longest is
            // done.
            x[lane] = at < ends[lane] ? buffer[at] : 0.0f;
        }
        Float4 weighted = lowCut.Process(shelf.Process(x));
        Float4 squared = weighted * weighted;
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
            std::size_t at = begins[lane] + i;
            // Warm-up samples only settle the filters. Their energy belongs to the lane before and
            // would otherwise count twice.
            if (at >= froms[lane] && at < ends[lane]) {
                energies[at / block] += squared[lane];
            }
        }
    }

    // The loudest run of 20 blocks.
    double window = 0.0;
    double loudest = 0.0;
    for (std::size_t i = 0; i < energies.size(); ++i) {
        window += energies[i];
        // Drops the block that has just left the window: at i = 20, block 0 goes and blocks 1 to
        // 20 remain.
        if (i >= kWindowBlocks) {
            window -= energies[i - kWindowBlocks];
        }
        loudest = std::max(loudest, window);
    }
    // Divides by the full window even when the buffer is shorter, so a steady 20 ms sound reads
    // about 10 dB below the same sound held for 200 ms.
    loudest /= static_cast<double>(block * kWindowBlocks);
    // The floor keeps the logarithm finite: silence and empty buffers give -120 dB.
    return static_cast<float>(10.0 * std::log10(std::max(loudest, 1e-12)));
}

} // namespace bd::synth
