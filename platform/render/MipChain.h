#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace bd {

// The smaller copies of an RGBA8 image that minified sampling reads (mipmaps), made on
// the CPU with a 2 x 2 box filter: software OpenGL builds them far slower, and a brush
// that changed a few rows only needs those rows' share of each level remade. The GL
// texture cache keeps one per texture and uploads what Build or Update touched.
class MipChain {
public:
    struct Level {
        int width = 0, height = 0;
        std::vector<std::uint8_t> pixels; // RGBA, same row order as the image
    };
    // A rectangle of one level, in its pixels.
    struct Region {
        int x = 0, y = 0, width = 0, height = 0;
    };

    // Levels 1.. (half size each, down to 1 x 1) of a width x height image.
    void Build(std::span<const std::uint8_t> image, int width, int height);
    // Remakes what `changed` (in the image's pixels) reaches in each level; `touched`
    // gets each level's remade region, levels 1.. in order. Allocates nothing once built.
    void Update(std::span<const std::uint8_t> image, Region changed, std::span<Region> touched);

    const std::vector<Level>& levels() const { return levels_; }
    int baseWidth() const { return width_; }
    int baseHeight() const { return height_; }

private:
    static void Downsample(std::span<const std::uint8_t> source, int sourceWidth, int sourceHeight, Level& target,
                           Region region);
    std::vector<Level> levels_;
    int width_ = 0, height_ = 0;
};

} // namespace bd
