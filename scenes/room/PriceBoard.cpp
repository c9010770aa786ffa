/*
 * Paints the price list pixel by pixel into a texture and hangs it on the matching poster
 * materials. DressPriceBoard searches the room and calls DrawPriceBoard at the first match, which
 * lays out the frame, the heading and one line per style. DrawText turns each character into
 * square dots through GlyphOf and the font table, while TextWidth uses the same six-cell letter
 * pitch, so centring and right alignment agree with what is drawn. Nothing is kept between calls;
 * the texture is shared by the materials that show it.
 */
#include "scenes/room/PriceBoard.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/engine/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"
#include "scenes/customers/StyleTable.h"

namespace bd {
namespace {

// The room's sign letters (the same 5x7 font the room model's script draws its posters
// with): each row is five bits, the top row first, the leftmost pixel the highest bit.
struct Glyph {
    char ch;
    std::array<unsigned char, 7> rows;
};
constexpr Glyph kFont[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},
    {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}},
    {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'$', {0x04, 0x0F, 0x14, 0x0E, 0x05, 0x1E, 0x04}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    {'&', {0x0C, 0x12, 0x14, 0x08, 0x15, 0x12, 0x0D}},
    {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}},
    {'\'', {0x04, 0x04, 0x08, 0x00, 0x00, 0x00, 0x00}},
    {' ', {0x00}},
};

const Glyph& GlyphOf(char ch)
{
    // The table holds capitals only, so a lowercase letter borrows its capital's shape.
    const char upper = ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
    for (const Glyph& glyph : kFont) {
        if (glyph.ch == upper) {
            return glyph;
        }
    }
    // A character the font lacks is drawn as a blank of normal width. The call ends after one step
    // because the table has an entry for the space; removing that entry would make this recurse
    // forever.
    return GlyphOf(' ');
}

constexpr int kWidth = 256;
constexpr int kHeight = 330; // the poster's 0.76 x 1.05 m
const Color kBoard = Color::Hex(0x1F3E3A);
const Color kGold = Color::Hex(0xD9B45A);
const Color kCream = Color::Hex(0xF1E4C8);
const Color kPrice = Color::Hex(0xE2B64A);

// A letter takes six cells, five of glyph and one of gap, and the last gap is dropped. "PRICES" at
// dot 5 gives 6 * 6 * 5 - 5 = 175 pixels.
int TextWidth(std::string_view text, int dot) { return static_cast<int>(text.size()) * 6 * dot - dot; }

// `top` counts rows from the top; the texture's row 0 is the bottom.
void DrawText(Texture2D& board, std::string_view text, int x, int top, int dot, Color color)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Glyph& glyph = GlyphOf(text[i]);
        for (int row = 0; row < 7; ++row) {
            for (int col = 0; col < 5; ++col) {
                // Column 0 tests 0x10 and column 4 tests 0x01, so the bits read left to right.
                if ((glyph.rows[static_cast<std::size_t>(row)] & (0x10 >> col)) == 0) {
                    continue;
                }
                for (int dy = 0; dy < dot; ++dy) {
                    for (int dx = 0; dx < dot; ++dx) {
                        const int px = x + (static_cast<int>(i) * 6 + col) * dot + dx;
                        // Flips the row count to the texture's bottom-up rows: a top of 24 lands
                        // on row 330 - 1 - 24 = 305.
                        const int py = kHeight - 1 - (top + row * dot + dy);
                        // Text that runs past an edge is cut off here, so a long name cannot write
                        // outside the texture.
                        if (px >= 0 && px < kWidth && py >= 0 && py < kHeight) {
                            board.SetPixel(px, py, color);
                        }
                    }
                }
            }
        }
    }
}

// x1 and y1 are exclusive. Unlike DrawText, y counts from the bottom and nothing is clipped, so
// callers must pass a rectangle inside the board.
void FillRect(Texture2D& board, int x0, int y0, int x1, int y1, Color color)
{
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            board.SetPixel(x, y, color);
        }
    }
}

} // namespace

std::shared_ptr<Texture2D> DrawPriceBoard(const std::vector<StyleEntry>& styles)
{
    auto board = std::make_shared<Texture2D>(kWidth, kHeight, kBoard);
    board->setName("PriceBoard");
    board->setFilterMode(FilterMode::Point); // chunky sign letters, as the room's other signs
    constexpr int kEdge = 6;
    // Four strips, each four pixels thick and set six in from the edge, form the frame: bottom,
    // top, left, right. They overlap at the corners, which is harmless in one colour.
    FillRect(*board, kEdge, kEdge, kWidth - kEdge, kEdge + 4, kGold);
    FillRect(*board, kEdge, kHeight - kEdge - 4, kWidth - kEdge, kHeight - kEdge, kGold);
    FillRect(*board, kEdge, kEdge, kEdge + 4, kHeight - kEdge, kGold);
    FillRect(*board, kWidth - kEdge - 4, kEdge, kWidth - kEdge, kHeight - kEdge, kGold);
    DrawText(*board, "PRICES", (kWidth - TextWidth("PRICES", 5)) / 2, 24, 5, kGold);

    // One line a style; letters shrink to fit the longest name beside its price.
    constexpr int kMargin = 18;
    // Starting at 1 keeps the division below valid when there are no styles.
    std::size_t longest = 1;
    for (const StyleEntry& style : styles) {
        longest = std::max(longest, style.name.size() + 5); // "name" + "  $35"
    }
    // 220 pixels are left between the margins. A longest line of 12 characters gives 220 / 72 = 3,
    // one of 15 gives 220 / 90 = 2, and the lower limit of 1 keeps very long names from shrinking
    // to nothing.
    const int dot = std::max(1, std::min(3, (kWidth - 2 * kMargin) / (6 * static_cast<int>(longest))));
    const int rows = std::max<int>(1, static_cast<int>(styles.size()));
    // Lines share the 212 pixels below the heading but never spread more than 44 apart: four
    // styles would get 53 and are held to 44, five get 42.
    const int spacing = std::min(44, (kHeight - 100 - kMargin) / rows);
    for (std::size_t i = 0; i < styles.size(); ++i) {
        const int top = 90 + static_cast<int>(i) * spacing;
        char price[32];
        // Rounds to cents, and %g drops trailing zeros, so 35.0 prints as "$35" and 12.5 as
        // "$12.5".
        std::snprintf(price, sizeof price, "$%g", static_cast<double>(std::round(styles[i].price * 100.0f) / 100.0f));
        DrawText(*board, styles[i].name, kMargin, top, dot, kCream);
        // Right-aligned: "$35" at dot 3 is 51 pixels wide, so it starts at 256 - 18 - 51 = 187.
        DrawText(*board, price, kWidth - kMargin - TextWidth(price, dot), top, dot, kPrice);
    }
    board->Apply();
    return board;
}

int DressPriceBoard(GameObject& room, const std::vector<StyleEntry>& styles)
{
    std::shared_ptr<Texture2D> board;
    int dressed = 0;
    for (Renderer* renderer : room.GetComponentsInChildren<Renderer>(true)) {
        for (const std::shared_ptr<Material>& material : renderer->materials()) {
            if (material == nullptr || material->name() != "PosterPrices") {
                continue;
            }
            // The texture is made only once a poster is found, and later matches reuse it. A room
            // without one costs no drawing and returns 0.
            if (board == nullptr) {
                board = DrawPriceBoard(styles);
            }
            material->setMainTexture(board);
            ++dressed;
        }
    }
    return dressed;
}

} // namespace bd
