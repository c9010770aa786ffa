/*
 * Small constexpr value type whose operations build new colours from float components and leave
 * their operands alone. Arithmetic doesn't clamp, so sums and products can leave 0..1; only the
 * blend factor of Lerp is limited.
 */
#pragma once

namespace bd {

// A linear RGBA colour with components 0..1.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    // From 0xRRGGBB (opaque), the form designers write colours in.
    static constexpr Color Hex(unsigned rgb, float alpha = 1.0f)
    {
        // Each byte is shifted down, masked and divided by 255, so 0xFF8000 gives r 1, g 128/255
        // (about 0.502) and b 0. Bits above the low 24 are masked off.
        return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    // Black with zero alpha, so blending towards it darkens as well as fades: white to clear at
    // 0.5 is 0.5 in all four components.
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    // Alpha is scaled together with the colour; withAlpha changes opacity alone.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr bool operator==(const Color&) const = default;
    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }

    static constexpr Color Lerp(Color a, Color b, float t)
    {
        // Limiting t keeps the blend between a and b, so a t of 1.5 gives b.
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

} // namespace bd
