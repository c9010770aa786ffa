#pragma once
#include <array>
#include <cstddef>
#include <span>
#include <vector>

namespace bd::synth {

// A small mono room (parallel combs into two all-passes) that gives the music and
// the shop ambience some air. Owns its delay lines. `feedback` sets the room size
// (0.7 small .. 0.85 large), `damping` darkens what enters it. Works in blocks
// shorter than every delay, so each line's loop has no recurrence and vectorises.
class RoomReverb {
public:
    RoomReverb(int rate, float feedback, float damping);

    // Writes the wet signal for `input` to `wet` (same length); state carries on.
    void Process(std::span<const float> input, std::span<float> wet);

    // buffer = dry * buffer + wet * room(buffer), as if the loop had been playing
    // for a while: the room is first fed the loop's last seconds, so its tail at
    // the start is the one the end leaves and the loop stays seamless.
    void ApplyLooped(std::span<float> buffer, float dry, float wet);

private:
    // Shorter than every delay line at any rate from 16 kHz up.
    static constexpr std::size_t kBlock = 96;

    struct Line {
        std::vector<float> buffer;
        std::size_t index = 0;
    };
    static void Read(const Line& line, std::array<float, kBlock>& delayed, std::size_t n);
    static void Write(Line& line, const std::array<float, kBlock>& written, std::size_t n);
    std::vector<Line> combs_;
    std::vector<Line> allpasses_;
    float feedback_;
    float damping_;
    float damped_ = 0.0f;
    int rate_;
};

} // namespace bd::synth
