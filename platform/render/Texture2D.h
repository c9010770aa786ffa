#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Color.h"
#include "platform/render/Texture.h"

namespace bd {

// An RGBA8 image kept on the CPU: painting kits and generated patterns write pixels,
// then Apply marks it for upload before the next draw. Row 0 is the bottom row.
class Texture2D final : public Texture {
public:
    Texture2D(int width, int height, Color fill = Color::white());

    void SetPixel(int x, int y, Color color);
    Color GetPixel(int x, int y) const;
    // Colour at uv (0..1), clamped, nearest pixel.
    Color GetPixelBilinear(float u, float v) const;
    void Fill(Color color);
    // The pixel changes become visible on the next draw.
    void Apply() { MarkChanged(); dirty_ = false; }
    // Pixels changed since the last Apply.
    bool dirty() const { return dirty_; }

    const std::vector<std::uint8_t>& pixels() const { return pixels_; } // RGBA, rows bottom-up

private:
    std::vector<std::uint8_t> pixels_;
    bool dirty_ = false;
};

} // namespace bd
