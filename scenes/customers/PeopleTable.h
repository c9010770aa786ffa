#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/customers/PersonLook.h"
#include "platform/math/Color.h"

namespace bd {

class Model;

// content/people.json: the skin tones, hair colours, hair styles, faces and heights
// customers are made of, each a list the customer template picks from.
struct PeopleTable {
    struct HairColour {
        Color hair, beard;
    };
    struct HairStyle {
        float top = 1.0f, sides = 1.0f;
    };
    std::vector<Color> skinTones;
    std::vector<HairColour> hairColours;
    std::vector<HairStyle> hairStyles;
    std::vector<std::array<float, kFaceShapeCount>> faces;
    std::vector<float> torsoStretches;
};

// The customer model's standing height, and the part of it the spine, neck and head span.
inline constexpr float kModelHeight = 1.815f;
inline constexpr float kTorsoSpan = 0.48f;

// Reads content/people.json; throws ContentError naming the file, the entry and the field
// of a bad one (every list at least one entry, colours #RRGGBB, lengths and heights in range).
PeopleTable LoadPeople();

// The table's looks as materials made once for the shop, so a customer's picks share them.
class PeopleWardrobe {
public:
    // `model` lends its Skin, HairBrown and Brow materials' settings to the new ones.
    PeopleWardrobe(const PeopleTable& table, const Model& model);

    // One person, each part picked from a stream of its own that the game's seed starts
    // (Random::StreamSeed when the wardrobe is made), so looks never shift the day's draws.
    Appearance Pick();
    const PeopleTable& table() const { return table_; }

private:
    int Draw(std::size_t count);

    PeopleTable table_;
    std::uint64_t stream_ = 0;
    std::vector<std::shared_ptr<Material>> skins_, hair_, beards_;
};

} // namespace bd
