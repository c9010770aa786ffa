#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Color.h"
#include "platform/render/Texture.h"

namespace bd {

// A rectangle of pixels: x, y of its bottom-left pixel, and its size. Empty when
// width or height is 0.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const PixelRect&) const = default;
    // The smallest rectangle holding both.
    PixelRect Union(const PixelRect& other) const;
};

// An RGBA8 image kept on the CPU: painting kits and generated patterns write pixels,
// then Apply marks it for upload before the next draw. Row 0 is the bottom row.
// ApplyRegion uploads only the changed rectangle, so a brush that touches a few
// hundred pixels per frame does not send the whole image each frame.
class Texture2D final : public Texture {
public:
    Texture2D(int width, int height, Color fill = Color::white());

    void SetPixel(int x, int y, Color color);
    Color GetPixel(int x, int y) const;
    // Colour at uv (0..1), clamped, nearest pixel.
    Color GetPixelBilinear(float u, float v) const;
    void Fill(Color color);
    // The pixel changes become visible on the next draw.
    void Apply();
    // Only pixels inside `changed` were edited since the last Apply: the next draw
    // uploads that rectangle (joined with any other pending one). Clipped to the image.
    void ApplyRegion(PixelRect changed);
    // Pixels changed since the last Apply.
    bool dirty() const { return dirty_; }

    const std::vector<std::uint8_t>& pixels() const { return pixels_; } // RGBA, rows bottom-up
    // For writers that edit many pixels in place (brushes): follow up with Apply or ApplyRegion.
    std::uint8_t* MutablePixels()
    {
        dirty_ = true;
        return pixels_.data();
    }

    // The part of the image the backend copy lacks; the backend takes it (leaving it
    // empty) when it uploads. The whole image until the first upload.
    PixelRect pendingUpload() const { return pendingUpload_; }
    PixelRect TakePendingUpload() const
    {
        const PixelRect taken = pendingUpload_;
        pendingUpload_ = {};
        return taken;
    }

private:
    std::vector<std::uint8_t> pixels_;
    bool dirty_ = false;
    mutable PixelRect pendingUpload_;
};

} // namespace bd
