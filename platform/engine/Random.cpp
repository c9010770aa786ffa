/*
 * Draws all numbers from one shared state, so an extra draw anywhere changes the numbers that come
 * after it.
 */
#include "platform/engine/Random.h"

namespace bd {

void Random::InitState(std::uint64_t seed)
{
    state_ = 0;
    // The increment must be odd for the generator to reach its full period; seed 3 gives 7.
    increment_ = (seed << 1u) | 1u;
    NextUInt();
    state_ += 0x853c49e6748fea9bULL ^ seed;
    NextUInt();
}

std::uint32_t Random::NextUInt()
{
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + increment_;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The "& 31" keeps a rot of 0 from shifting by 32, which is undefined.
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

int Random::Range(int minInclusive, int maxExclusive)
{
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely.
    const std::uint32_t limit = static_cast<std::uint32_t>(-span) % span;
    // With a span of 10, limit is 2^32 mod 10 = 6, so r from 0 to 5 is redrawn and the count of
    // values left is a multiple of 10.
    std::uint32_t r = NextUInt();
    while (r < limit) {
        r = NextUInt();
    }
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + r % span);
}

float Random::value()
{
    // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
    return static_cast<float>(NextUInt() >> 8u) / 16777215.0f;
}

float Random::Range(float minInclusive, float maxInclusive)
{
    return minInclusive + (maxInclusive - minInclusive) * value();
}

} // namespace bd
