/*
 * Makes the smaller levels of an RGBA image and keeps them current after edits. Build derives each
 * level from the one before it, and Update walks the same chain but recomputes just the rectangle
 * that a change reaches. Both pass their work to Downsample, which averages 2 x 2 blocks. Update
 * relies on the sizes and levels left by Build, so Build has to run first and again when the image
 * size changes.
 */
#include "platform/render/MipChain.h"

#include <algorithm>
#include <cassert>

namespace bd {

void MipChain::Downsample(std::span<const std::uint8_t> source, int sourceWidth, int sourceHeight, Level& target,
                          Region region)
{
    for (int y = region.y; y < region.y + region.height; ++y) {
        // The clamp matters when a side is already 1 pixel: row 0 then reads source rows 0 and 0,
        // so a 4 x 1 image still averages four samples.
        const int y0 = std::min(2 * y, sourceHeight - 1);
        const int y1 = std::min(2 * y + 1, sourceHeight - 1);
        for (int x = region.x; x < region.x + region.width; ++x) {
            const int x0 = std::min(2 * x, sourceWidth - 1);
            const int x1 = std::min(2 * x + 1, sourceWidth - 1);
            const std::size_t a = (static_cast<std::size_t>(y0) * static_cast<std::size_t>(sourceWidth) + x0) * 4;
            const std::size_t b = (static_cast<std::size_t>(y0) * static_cast<std::size_t>(sourceWidth) + x1) * 4;
            const std::size_t c = (static_cast<std::size_t>(y1) * static_cast<std::size_t>(sourceWidth) + x0) * 4;
            const std::size_t d = (static_cast<std::size_t>(y1) * static_cast<std::size_t>(sourceWidth) + x1) * 4;
            std::uint8_t* out =
                &target.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(target.width) + x) * 4];
            for (int channel = 0; channel < 4; ++channel) {
                const unsigned sum = source[a + channel] + source[b + channel] + source[c + channel] + source[d + channel];
                // Adding 2 rounds to nearest: a sum of 6 gives 2, and the largest sum, 1020, still
                // gives 255.
                out[channel] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
        }
    }
}

void MipChain::Build(std::span<const std::uint8_t> image, int width, int height)
{
    assert(image.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4 &&
           "MipChain::Build: the image holds width x height RGBA pixels");
    width_ = width;
    height_ = height;
    levels_.clear();
    std::span<const std::uint8_t> source = image;
    int w = width, h = height;
    while (w > 1 || h > 1) {
        Level level;
        level.width = std::max(1, w / 2);
        level.height = std::max(1, h / 2);
        level.pixels.resize(static_cast<std::size_t>(level.width) * static_cast<std::size_t>(level.height) * 4);
        Downsample(source, w, h, level, {0, 0, level.width, level.height});
        levels_.push_back(std::move(level));
        // Taken after the move, because `level` has given its pixels away by now.
        source = levels_.back().pixels;
        w = levels_.back().width;
        h = levels_.back().height;
    }
}

void MipChain::Update(std::span<const std::uint8_t> image, Region changed, std::span<Region> touched)
{
    assert(touched.size() >= levels_.size() && "MipChain::Update: pass one region per level");
    std::span<const std::uint8_t> source = image;
    int w = width_, h = height_;
    for (std::size_t i = 0; i < levels_.size(); ++i) {
        Level& level = levels_[i];
        // A target pixel reads source pixels 2x and 2x + 1 (clamped at the far edge).
        Region region;
        region.x = std::min(changed.x / 2, level.width - 1);
        region.y = std::min(changed.y / 2, level.height - 1);
        // Rounded up so a half-covered pixel is included: x = 3, width = 2 gives region.x = 1 and
        // right = 3, so target pixels 1 and 2.
        const int right = std::min(level.width, (changed.x + changed.width + 1) / 2);
        const int top = std::min(level.height, (changed.y + changed.height + 1) / 2);
        region.width = std::max(1, right - region.x);
        region.height = std::max(1, top - region.y);
        // An empty change stays empty down the chain, undoing the minimum of 1 above.
        if (changed.width <= 0 || changed.height <= 0) {
            region.width = region.height = 0;
        }
        Downsample(source, w, h, level, region);
        touched[i] = region;
        changed = region;
        source = level.pixels;
        w = level.width;
        h = level.height;
    }
}

} // namespace bd
