/*
 * Turns a dry mono signal into a room's response: the input is scaled and low-passed, fed to
 * parallel feedback combs, and their sum passes through two all-passes in series. A delay line is
 * a ring whose index marks both the oldest sample and the next slot to overwrite, so a block is
 * read first, and only the write moves the index. Loops take the same path twice, once to fill the
 * lines with the loop's tail and once to mix.
 */
#include "platform/audio/synth/RoomReverb.h"

#include <algorithm>
#include <array>

namespace bd::synth {

namespace {
// Mutually prime lengths (in samples at 44.1 kHz) so the echoes never line up.
constexpr std::array<int, 6> kCombLengths = {1116, 1188, 1277, 1356, 1422, 1557};
constexpr std::array<int, 2> kAllpassLengths = {556, 341};
constexpr float kWarmupSeconds = 3.0f;

// Keeps a delay's duration when the rate changes, rounding down: 1116 samples become 558 at 22050
// Hz.
std::size_t Scaled(int length, int rate) { return static_cast<std::size_t>(static_cast<long long>(length) * rate / 44100); }
} // namespace

void RoomReverb::Read(const Line& line, std::array<float, kBlock>& delayed, std::size_t n)
{
    // Splits the copy where the ring ends. With 558 samples, index 500 and n = 96, 58 come from
    // the end and 38 from the start.
    std::size_t first = std::min(n, line.buffer.size() - line.index);
    std::copy_n(line.buffer.begin() + static_cast<std::ptrdiff_t>(line.index), first, delayed.begin());
    std::copy_n(line.buffer.begin(), n - first, delayed.begin() + static_cast<std::ptrdiff_t>(first));
}

void RoomReverb::Write(Line& line, const std::array<float, kBlock>& written, std::size_t n)
{
    std::size_t first = std::min(n, line.buffer.size() - line.index);
    std::copy_n(written.begin(), first, line.buffer.begin() + static_cast<std::ptrdiff_t>(line.index));
    std::copy_n(written.begin() + static_cast<std::ptrdiff_t>(first), n - first, line.buffer.begin());
    line.index = (line.index + n) % line.buffer.size();
}

RoomReverb::RoomReverb(int rate, float feedback, float damping) : feedback_(feedback), damping_(damping), rate_(rate)
{
    for (int length : kCombLengths) {
        // The one-block minimum keeps a block from lapping its own line at low rates.
        combs_.push_back({std::vector<float>(std::max(kBlock, Scaled(length, rate)), 0.0f)});
    }
    for (int length : kAllpassLengths) {
        allpasses_.push_back({std::vector<float>(std::max(kBlock, Scaled(length, rate)), 0.0f)});
    }
}

void RoomReverb::Process(std::span<const float> input, std::span<float> wet)
{
    std::array<float, kBlock> in{};
    std::array<float, kBlock> out{};
    for (std::size_t begin = 0; begin < input.size(); begin += kBlock) {
        const std::size_t n = std::min(kBlock, input.size() - begin);
        // A one-pole low-pass whose state crosses block borders: damping 0 passes the input as it
        // is, values near 1 follow it slowly.
        for (std::size_t i = 0; i < n; ++i) {
            // The combs sum to a large gain; 0.1 brings the room back to scale.
            damped_ += (1.0f - damping_) * (input[begin + i] * 0.1f - damped_);
            in[i] = damped_;
        }
        out.fill(0.0f);
        // Each line: read the block's delayed samples, update, write back. Local
        // fixed-size arrays keep the arithmetic loops vectorisable.
        std::array<float, kBlock> delayed{};
        std::array<float, kBlock> written{};
        for (Line& comb : combs_) {
            Read(comb, delayed, n);
            // Runs the whole block even when n is smaller. Entries past n hold leftovers, but
            // neither Write nor the final copy takes them.
            for (std::size_t i = 0; i < kBlock; ++i) {
                written[i] = in[i] + delayed[i] * feedback_;
                out[i] += delayed[i];
            }
            Write(comb, written, n);
        }
        for (Line& allpass : allpasses_) {
            Read(allpass, delayed, n);
            for (std::size_t i = 0; i < kBlock; ++i) {
                // Needs the stage's input, still held in out, so it comes before out is replaced
                // by the result that feeds the next stage.
                written[i] = out[i] + delayed[i] * 0.5f;
                out[i] = delayed[i] - out[i];
            }
            Write(allpass, written, n);
        }
        std::copy_n(out.begin(), n, wet.begin() + static_cast<std::ptrdiff_t>(begin));
    }
}

void RoomReverb::ApplyLooped(std::span<float> buffer, float dry, float wet)
{
    if (buffer.empty()) {
        return;
    }
    // Warm up on the loop's end (several laps if the loop is short).
    auto warmup = static_cast<std::size_t>(kWarmupSeconds * static_cast<float>(rate_));
    std::array<float, kBlock> scratch{};
    // Chosen so the warm-up ends exactly at the loop point. A loop of 100000 samples at 44100 Hz
    // has a warm-up of 132300, so it starts at 67700, reaches the end and then does one full lap.
    // If the warm-up is an exact multiple of the size, the first run is empty and the modulo below
    // sets start to 0.
    std::size_t start = buffer.size() - warmup % buffer.size();
    while (warmup > 0) {
        std::size_t run = std::min({warmup, buffer.size() - start, kBlock});
        Process(buffer.subspan(start, run), std::span<float>(scratch).first(run));
        warmup -= run;
        start = (start + run) % buffer.size();
    }
    // Block by block, each block's dry input is read before it is overwritten.
    for (std::size_t begin = 0; begin < buffer.size(); begin += kBlock) {
        std::size_t run = std::min(kBlock, buffer.size() - begin);
        std::span<float> part = buffer.subspan(begin, run);
        Process(part, std::span<float>(scratch).first(run));
        for (std::size_t i = 0; i < run; ++i) {
            part[i] = dry * part[i] + wet * scratch[i];
        }
    }
}

} // namespace bd::synth
