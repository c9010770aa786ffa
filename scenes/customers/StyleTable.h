#pragma once
#include <string>
#include <vector>

namespace bd {

struct Style;

// The groom head's piece groups, by the index the style table's lists use.
enum PieceGroup { kHair, kBeard, kMoustache, kFoam, kPieceGroupCount };

// One style of content/styles.json: what the customer asks for and pays, the tool, and
// the piece groups it removes, keeps and shows before, after and on the reference.
struct StyleEntry {
    std::string name, interaction;
    float price = 0.0f;
    int tool = 0; // SelectedTool
    std::vector<int> remove, keep, before, after, reference;
    bool coloring = false, faceMask = false;
};

// Reads content/styles.json: the six styles in the order every head numbers them.
// Throws ContentError naming the file, the entry and the field of a bad one. The
// customer template, the chairs and the reference all read it here, so a style number
// means the same style everywhere.
std::vector<StyleEntry> LoadStyles();

// What every head carrying the style knows of it: name, text, price, tool and flags.
void ApplyStyleEntry(Style& style, const StyleEntry& entry);

} // namespace bd
