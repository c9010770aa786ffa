#pragma once
#include <cstdint>

namespace bd {

// The game's one seeded random generator (PCG32), so a seed replays a whole run.
// Int ranges exclude the top, float ranges include both ends.
class Random {
public:
    static void InitState(std::uint64_t seed);
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float value(); // 0..1 inclusive
    static std::uint32_t NextUInt();
    // A seed for a stream of its own, read without drawing: what must not shift the game's
    // numbers for a seed (the customers' looks) draws from it, yet still follows the seed.
    static std::uint64_t StreamSeed() { return state_ ^ increment_; }

private:
    static inline std::uint64_t state_ = 0x853c49e6748fea9bULL;
    static inline std::uint64_t increment_ = 0xda3e39cb94b95bdbULL;
};

} // namespace bd
