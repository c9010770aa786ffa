/*
 * Loads the haircut styles from their content file and copies one onto a customer's Style.
 * LoadStyles validates every entry, turning tool and piece group names into numbers by their
 * position in fixed name lists. ApplyStyleEntry then transfers the plain values; the piece groups
 * stay in the entry for the caller to match with a head's objects.
 */
#include "scenes/customers/StyleTable.h"

#include <array>
#include <utility>

#include "game/grooming/SelectedTool.h"
#include "game/customers/Style.h"
#include "game/customers/StyleHandler.h"
#include "platform/content/ContentFile.h"
#include "platform/content/ContentTable.h"
#include "scenes/day/DayTuningTable.h"

namespace bd {
namespace {

constexpr const char* kStylesFile = "styles.json";
// A name's position is its group number, so this order must match the piece group constants.
constexpr std::array<const char*, kPieceGroupCount> kGroupNames{"hair", "beard", "moustache", "foam"};

// The position in `names` is the number returned, so the list must keep the order of the tool
// constants. Matching is exact, including case.
int ToolNamed(const ContentTable& entry)
{
    static constexpr std::array<const char*, kToolCount> names{"None", "Razor", "Trimmer", "FaceMask", "FaceShower", "HairPaint"};
    const std::string tool = entry.GetString("tool");
    for (int i = 0; i < kToolCount; ++i) {
        if (tool == names[static_cast<std::size_t>(i)]) {
            return i;
        }
    }
    // Fail throws, so no return value is needed after it.
    entry.Fail("tool", "is not one of Razor, Trimmer, FaceMask, FaceShower, HairPaint");
}

std::vector<int> Groups(const ContentTable& entry, const char* field)
{
    // Numbers keep the order of the file, and a repeated name is repeated here: "beard", "foam"
    // gives 1, 3.
    std::vector<int> groups;
    for (const std::string& name : entry.GetStrings(field)) {
        int found = -1;
        for (int g = 0; g < kPieceGroupCount; ++g) {
            if (name == kGroupNames[static_cast<std::size_t>(g)]) {
                found = g;
            }
        }
        if (found < 0) {
            entry.Fail(field, "names a piece group other than hair, beard, moustache, foam");
        }
        groups.push_back(found);
    }
    return groups;
}

} // namespace

std::vector<StyleEntry> LoadStyles()
{
    const ContentFile file = ContentFile::Load(kStylesFile);
    file.root().RejectUnknownFields({"styles"});
    const std::vector<ContentTable> entries = file.root().GetEntries("styles");
    // Styles are matched to a customer's slots by index, so both the count and the order matter.
    if (static_cast<int>(entries.size()) != StyleHandler::kStyleCount) {
        file.root().Fail("styles", "must list exactly six styles, in the order every head uses");
    }
    const float priceCap = LoadDayTuning().priceCap;
    std::vector<StyleEntry> styles;
    for (const ContentTable& entry : entries) {
        entry.RejectUnknownFields({"name", "interaction", "price", "tool", "remove", "keep", "coloring", "faceMask", "before",
                                   "after", "reference"});
        StyleEntry style;
        style.name = entry.GetNonEmptyString("name");
        style.interaction = entry.GetNonEmptyString("interaction");
        style.price = entry.GetFloat("price");
        // Both ends are excluded, and the negated form also refuses NaN, which fails every
        // comparison.
        if (!(style.price > 0.0f && style.price < priceCap)) {
            entry.Fail("price", "must lie between 0 and the price cap of day.json (" + std::to_string(priceCap) + ")");
        }
        style.tool = ToolNamed(entry);
        style.remove = Groups(entry, "remove");
        style.keep = Groups(entry, "keep");
        style.before = Groups(entry, "before");
        style.after = Groups(entry, "after");
        style.reference = Groups(entry, "reference");
        style.coloring = entry.GetBool("coloring");
        style.faceMask = entry.GetBool("faceMask");
        styles.push_back(std::move(style));
    }
    return styles;
}

// Leaves the style's object lists and hair renderers alone, since those belong to one particular
// head.
void ApplyStyleEntry(Style& style, const StyleEntry& entry)
{
    style.styleName = entry.name;
    style.intrectableString = entry.interaction;
    style.cashValue = entry.price;
    style.machineValue = entry.tool;
    style.isFaceMask = entry.faceMask;
    style.isColoringHair = entry.coloring;
}

} // namespace bd
