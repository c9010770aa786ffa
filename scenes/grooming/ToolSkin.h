#pragma once
#include <memory>
#include <string>

#include "platform/math/Color.h"

namespace bd {

class ContentTable;
class Material;
class Texture2D;

// How a razor or trimmer skin is made, beyond its colour (content/tool_variants.json):
// the finish of its body, a pattern drawn over it in a second colour, and the colour of
// the small parts it is trimmed with (the razor's pin and tang, the trimmer's switch and
// neck). The working area's builder reads one per skin and makes its materials.
struct ToolSkin {
    enum class Finish { Matte, Satin, Gloss, Mirror };
    enum class Pattern { Plain, Stripes, Weave, Brushed, Bands };

    Color color = Color::white();
    Finish finish = Finish::Satin;
    Pattern pattern = Pattern::Plain;
    Color patternColor = Color::white();
    Color trim = Color::Hex(0x2B2A2E);

    // The skin's fields of `entry`; a bad one fails naming the field.
    static ToolSkin Read(const ContentTable& entry);
    // The body's material: lit, the pattern as its texture, shining as its finish does.
    std::shared_ptr<Material> BodyMaterial() const;
    std::shared_ptr<Material> TrimMaterial() const;
    // The body's picture (rows bottom-up, u round the body): null for a plain skin.
    std::shared_ptr<Texture2D> PatternTexture() const;
    float glossiness() const;
};

// A "#RRGGBB" field of `entry`.
Color ReadHexColor(const ContentTable& entry, const char* field);

} // namespace bd
