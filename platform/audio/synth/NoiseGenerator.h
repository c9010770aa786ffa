#pragma once
#include <cstdint>
#include <string_view>

namespace bd::synth {

// A small deterministic generator (xorshift64*) for the synthesiser's noise and
// random choices. Each clip seeds its own from its name, so a clip is the same on
// every run and independent of the game's seeded Random and of build order.
class NoiseGenerator {
public:
    explicit NoiseGenerator(std::uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}

    static NoiseGenerator ForName(std::string_view name)
    {
        std::uint64_t hash = 1469598103934665603ull; // FNV-1a
        for (char c : name) {
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        }
        return NoiseGenerator(hash);
    }

    std::uint64_t Next()
    {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 2685821657736338717ull;
    }
    // Uniform in [0, 1).
    float Unit() { return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f); }
    // Uniform in [-1, 1): white noise.
    float Bipolar() { return Unit() * 2.0f - 1.0f; }
    float Range(float low, float high) { return low + (high - low) * Unit(); }

private:
    std::uint64_t state_;
};

} // namespace bd::synth
