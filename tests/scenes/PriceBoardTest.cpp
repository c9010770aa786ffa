/*
 * Checks that the price board follows the style table and hangs in the shop. The first test draws
 * boards from a table and counts differing pixels after each edit. The second loads the scene and
 * looks for the board's texture on the poster's material.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/SceneTable.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"
#include "scenes/room/PriceBoard.h"
#include "scenes/customers/StyleTable.h"
#include "tests/support/FrontendFixture.h"

namespace bd::test {
namespace {

// Pixels that differ between two boards.
int Differences(const Texture2D& a, const Texture2D& b)
{
    // The loops follow the size of `a` alone, so both boards should have the same dimensions.
    int differ = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            differ += a.GetPixel(x, y) == b.GetPixel(x, y) ? 0 : 1;
        }
    }
    return differ;
}

// The board said CUT $12 while the styles cost 15 to 35 $: it is drawn from the table.
TEST(PriceBoard, IsDrawnFromTheStyleTableAndShowsEachPrice)
{
    std::vector<StyleEntry> styles = LoadStyles();
    ASSERT_FALSE(styles.empty());
    const auto board = DrawPriceBoard(styles);
    EXPECT_EQ(Differences(*board, *DrawPriceBoard(styles)), 0) << "the same table, the same board";
    styles.front().price += 1.0f;
    EXPECT_GT(Differences(*board, *DrawPriceBoard(styles)), 0) << "a price changed in the table shows";
    styles.front().name = "Other Name";
    // The price goes back to its old value, leaving the name as the only difference from the first
    // board.
    styles.front().price -= 1.0f;
    EXPECT_GT(Differences(*board, *DrawPriceBoard(styles)), 0) << "so does a name";
}

// A suite of its own, since GoogleTest does not allow TEST and TEST_F to share one suite name.
class PriceBoardInShop : public FrontendTest {};

TEST_F(PriceBoardInShop, TheRoomsPosterWearsTheBoard)
{
    Load(SceneTable::Shop.name);
    Step();
    // Counted because the checks inside the loop would never run if no material had the poster's
    // name.
    int dressed = 0;
    for (const auto& object : engine->activeScene().objects()) {
        const Renderer* renderer = object->GetComponent<Renderer>();
        if (renderer == nullptr) {
            continue;
        }
        for (const auto& material : renderer->materials()) {
            if (material != nullptr && material->name() == "PosterPrices") {
                ASSERT_NE(material->mainTexture(), nullptr);
                EXPECT_EQ(material->mainTexture()->name(), "PriceBoard");
                ++dressed;
            }
        }
    }
    EXPECT_GE(dressed, 1) << "the room model has its PRICES poster";
}

} // namespace
} // namespace bd::test
