#pragma once
#include <cstddef>
#include <span>
#include <vector>

namespace bd::synth {

// Buffer-wide steps shared by the clip renderers: placing sounds in a loop,
// seamless filtering of loops, edge fades, DC removal and loudness measurement.

// Adds `source * gain` into `target` from `offset` on; what runs past the end wraps
// to the start, so a note ringing over the loop point continues after it.
void AddWrapped(std::span<float> target, std::ptrdiff_t offset, std::span<const float> source, float gain = 1.0f);

// Runs a stateful per-sample `process` (a filter, a reverb) over a loop so that its
// state at the first sample is the one it reaches at the last: the result repeats
// without a seam. `warmup` is how many samples of the loop's end are fed first and
// must exceed the process's memory (a reverb's tail, a filter's ring-out).
template <class Process>
void ProcessLooped(std::span<float> buffer, std::size_t warmup, Process&& process)
{
    if (buffer.empty()) {
        return;
    }
    std::size_t size = buffer.size();
    std::size_t start = size - warmup % size;
    for (std::size_t i = 0; i < warmup; ++i) {
        (void)process(buffer[(start + i) % size]);
    }
    for (float& sample : buffer) {
        sample = process(sample);
    }
}

template <class Process>
void ProcessOnce(std::span<float> buffer, Process&& process)
{
    for (float& sample : buffer) {
        sample = process(sample);
    }
}

// A loop at twice its rate: each new in-between sample from a short windowed-sinc
// interpolator (images of content below a quarter of the output rate fall by
// 50 dB or more), wrapping at the ends. For clips synthesised at half rate
// because they hold nothing above a few kHz (music, ambience).
std::vector<float> UpsampleLooped2x(std::span<const float> input);

// One-shots: a gentle high-pass at 15 Hz. Loops: minus their mean (seamless).
void RemoveDc(std::span<float> buffer, int rate, bool looped);

// Raised-cosine fades so a one-shot starts and ends on silence (no click).
void FadeEdges(std::span<float> buffer, int rate, float fadeInSeconds, float fadeOutSeconds);

float PeakOf(std::span<const float> buffer);

// Loudness in dB relative to a full-scale square wave: the loudest 200 ms of the
// buffer after an ear-like weighting (less bass, a little more presence), so a
// short click and a steady loop at the same figure sound about as loud.
float LoudnessDb(std::span<const float> buffer, int rate);

} // namespace bd::synth
