/*
 * Holds the mip chain to two standards: hand-worked sizes and averages, and its own full build.
 * The second test edits part of an image, lets Update patch the existing chain, then builds
 * another chain from the same edited image and compares them level by level. In both tests
 * levels() starts at the first halving, so the source image is not among its entries.
 */
#include "platform/render/MipChain.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace bd {
namespace {

// Gives repeatable four-byte pixels. Raising the seed by one adds 101 to each byte modulo 256, so
// patterns 1 and 2 differ in every byte and an edit can't go unnoticed.
std::vector<std::uint8_t> Pattern(int width, int height, int seed)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<std::uint8_t>((i * 37 + static_cast<std::size_t>(seed) * 101 + i / 7) % 256);
    }
    return pixels;
}

// Levels halve (rounding down, never below 1) to 1 x 1, as OpenGL's chain does, and
// each pixel is the rounded mean of the 2 x 2 block under it.
TEST(MipChainTest, LevelsHalveToOnePixelAndAverageTheBlockBelow)
{
    struct Case {
        int width, height;
        std::vector<std::array<int, 2>> sizes;
    };
    // 5 x 3 shows the rounding: 5 / 2 = 2 and 3 / 2 = 1, then the height stays at 1 while the
    // width goes on to 1. A 1 x 1 image has nothing to halve, so its chain is empty.
    const Case cases[] = {
        {4, 4, {{2, 2}, {1, 1}}},
        {8, 2, {{4, 1}, {2, 1}, {1, 1}}},
        {5, 3, {{2, 1}, {1, 1}}},
        {1, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        MipChain chain;
        chain.Build(Pattern(c.width, c.height, 1), c.width, c.height);
        ASSERT_EQ(chain.levels().size(), c.sizes.size());
        for (std::size_t i = 0; i < c.sizes.size(); ++i) {
            EXPECT_EQ(chain.levels()[i].width, c.sizes[i][0]);
            EXPECT_EQ(chain.levels()[i].height, c.sizes[i][1]);
        }
    }
    // Channel by channel: 201 / 4 = 50.25 gives 50, 41 / 4 = 10.25 gives 10, 510 / 4 = 127.5 gives
    // 128 and 10 / 4 = 2.5 gives 3, so halves round up.
    const std::vector<std::uint8_t> image = {0, 10, 255, 1,   100, 10, 255, 2,   // row 0
                                             50, 10, 0, 3,    51, 11, 0, 4};     // row 1
    MipChain chain;
    chain.Build(image, 2, 2);
    ASSERT_EQ(chain.levels().size(), 1u);
    EXPECT_EQ(chain.levels()[0].pixels, (std::vector<std::uint8_t>{50, 10, 128, 3}));
}

// Remaking the share of each level a changed rectangle reaches gives the same chain as
// building it anew from the changed image, and says which rectangles it remade.
TEST(MipChainTest, AnUpdatedRegionMatchesAFreshBuild)
{
    struct Case {
        int width, height;
        MipChain::Region changed;
    };
    // The 37-wide image halves to 18, whose plain blocks end at column 35, so a change in column
    // 36 tests the odd edge. The 0 x 0 region must leave the chain as it was.
    const Case cases[] = {
        {64, 64, {10, 20, 3, 2}},  {64, 64, {0, 0, 64, 64}}, {64, 64, {63, 63, 1, 1}},
        {37, 19, {36, 0, 1, 19}},  {37, 19, {5, 7, 11, 1}},  {16, 8, {4, 4, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " + std::to_string(c.changed.x) +
                     "," + std::to_string(c.changed.y));
        std::vector<std::uint8_t> image = Pattern(c.width, c.height, 1);
        MipChain chain;
        chain.Build(image, c.width, c.height);
        const std::vector<std::uint8_t> edited = Pattern(c.width, c.height, 2);
        for (int y = c.changed.y; y < c.changed.y + c.changed.height; ++y) {
            for (int x = c.changed.x; x < c.changed.x + c.changed.width; ++x) {
                for (int k = 0; k < 4; ++k) {
                    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(c.width) +
                                           static_cast<std::size_t>(x)) * 4 + static_cast<std::size_t>(k);
                    image[i] = edited[i];
                }
            }
        }
        // One rectangle per level, in the order of levels().
        std::vector<MipChain::Region> touched(chain.levels().size());
        chain.Update(image, c.changed, touched);
        MipChain fresh;
        fresh.Build(image, c.width, c.height);
        for (std::size_t i = 0; i < fresh.levels().size(); ++i) {
            EXPECT_EQ(chain.levels()[i].pixels, fresh.levels()[i].pixels) << "level " << i + 1;
            const MipChain::Region& r = touched[i];
            EXPECT_LE(r.x + r.width, chain.levels()[i].width);
            EXPECT_LE(r.y + r.height, chain.levels()[i].height);
        }
        // An empty change reaches no pixel. Any other must reach the single pixel of the last
        // level.
        if (c.changed.width > 0 && !touched.empty()) {
            EXPECT_EQ(touched.back().width, 1);
            EXPECT_EQ(touched.back().height, 1);
        }
    }
}

} // namespace
} // namespace bd
