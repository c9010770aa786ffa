#pragma once
#include <memory>
#include <vector>

namespace bd {

class GameObject;
class Texture2D;
struct StyleEntry;

// The PRICES board on the shop's wall, drawn from the style table: each style's name and
// price in the room's chunky 5x7 letters, gold on green as the rest of the room's signs.
// Drawn once when the shop is built, so the board never lists a price twice over.
std::shared_ptr<Texture2D> DrawPriceBoard(const std::vector<StyleEntry>& styles);

// Puts the board on every material of the room named "PosterPrices" (the room model's
// poster). Returns how many it dressed.
int DressPriceBoard(GameObject& room, const std::vector<StyleEntry>& styles);

} // namespace bd
