/*
 * Designs second-order filter coefficients in double precision and runs them in float, one sample
 * at a time. The named factories share one private design step, which divides by a0 so the running
 * filter needs five coefficients and two state values. A default section passes its input through
 * unchanged. State carries over from call to call, so samples must come in order, and a filter
 * reused on an unrelated signal needs a Reset first.
 */
#pragma once
#include <array>
#include <cmath>

namespace bd::synth {

// A second-order IIR section (transposed direct form II) with the usual
// audio-cookbook designs. Fixed-coefficient shaping: master low-pass, tone
// colour, the loudness weighting. For swept filters use StateVariableFilter.
class Biquad {
public:
    static Biquad LowPass(float hz, float q, int rate) { return Design(Kind::LowPass, hz, q, 0, rate); }
    static Biquad HighPass(float hz, float q, int rate) { return Design(Kind::HighPass, hz, q, 0, rate); }
    static Biquad BandPass(float hz, float q, int rate) { return Design(Kind::BandPass, hz, q, 0, rate); }
    static Biquad Peaking(float hz, float q, float gainDb, int rate) { return Design(Kind::Peaking, hz, q, gainDb, rate); }
    static Biquad HighShelf(float hz, float q, float gainDb, int rate) { return Design(Kind::HighShelf, hz, q, gainDb, rate); }

    float Process(float x)
    {
        float y = b0_ * x + z1_;
        // z1_ has to be updated before z2_, because it takes in the z2_ left by the previous
        // sample.
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }
    void Reset() { z1_ = z2_ = 0.0f; }
    // b0, b1, b2, a1, a2 (a0 normalised to 1).
    std::array<float, 5> Coefficients() const { return {b0_, b1_, b2_, a1_, a2_}; }

private:
    enum class Kind { LowPass, HighPass, BandPass, Peaking, HighShelf };

    static Biquad Design(Kind kind, float hz, float q, float gainDb, int rate)
    {
        // q and rate are divisors and must not be zero. Keep hz below rate / 2: past that sin(w)
        // and alpha turn negative and the recursion grows instead of dying out.
        double w = 2.0 * 3.14159265358979323846 * hz / rate;
        double cosw = std::cos(w);
        double alpha = std::sin(w) / (2.0 * q);
        // Dividing by 40 makes this the square root of the linear gain, since the peak and shelf
        // designs apply it twice. For 12 dB, a is about 2 and the gain about 4.
        double a = std::pow(10.0, gainDb / 40.0);
        double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
        switch (kind) {
        case Kind::LowPass:
            b0 = (1 - cosw) / 2; b1 = 1 - cosw; b2 = b0;
            a0 = 1 + alpha; a1 = -2 * cosw; a2 = 1 - alpha;
            break;
        case Kind::HighPass:
            b0 = (1 + cosw) / 2; b1 = -(1 + cosw); b2 = b0;
            a0 = 1 + alpha; a1 = -2 * cosw; a2 = 1 - alpha;
            break;
        case Kind::BandPass: // 0 dB peak gain
            b0 = alpha; b1 = 0; b2 = -alpha;
            a0 = 1 + alpha; a1 = -2 * cosw; a2 = 1 - alpha;
            break;
        case Kind::Peaking:
            b0 = 1 + alpha * a; b1 = -2 * cosw; b2 = 1 - alpha * a;
            a0 = 1 + alpha / a; a1 = -2 * cosw; a2 = 1 - alpha / a;
            break;
        case Kind::HighShelf: {
            double root = 2 * std::sqrt(a) * alpha;
            b0 = a * ((a + 1) + (a - 1) * cosw + root);
            b1 = -2 * a * ((a - 1) + (a + 1) * cosw);
            b2 = a * ((a + 1) + (a - 1) * cosw - root);
            a0 = (a + 1) - (a - 1) * cosw + root;
            a1 = 2 * ((a - 1) - (a + 1) * cosw);
            a2 = (a + 1) - (a - 1) * cosw - root;
            break;
        }
        }
        Biquad f;
        f.b0_ = static_cast<float>(b0 / a0);
        f.b1_ = static_cast<float>(b1 / a0);
        f.b2_ = static_cast<float>(b2 / a0);
        f.a1_ = static_cast<float>(a1 / a0);
        f.a2_ = static_cast<float>(a2 / a0);
        return f;
    }

    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float z1_ = 0, z2_ = 0;
};

} // namespace bd::synth
