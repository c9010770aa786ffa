/*
 * Turns one content entry into a ToolSkin, and the skin into lit materials. Read resolves the
 * finish and pattern names through constant tables with Pick and the colours through ReadHexColor;
 * a bad field is reported through the entry's Fail under its own name. BodyMaterial asks
 * PatternTexture for a picture, which samples PatternAt once per texel and blends the two colours
 * by the result, and takes its shine from the same finish table that Read used.
 */
#include "scenes/grooming/ToolSkin.h"

#include <array>
#include <cmath>
#include <string_view>

#include "platform/content/ContentTable.h"
#include "platform/math/Mathf.h"
#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"

namespace bd {
namespace {

template <class T>
struct Named {
    std::string_view name;
    T value;
    float glossiness = 0.0f; // finishes only
};

constexpr std::array<Named<ToolSkin::Finish>, 4> kFinishes{{
    {"matte", ToolSkin::Finish::Matte, 0.05f},
    {"satin", ToolSkin::Finish::Satin, 0.45f},
    {"gloss", ToolSkin::Finish::Gloss, 0.8f},
    {"mirror", ToolSkin::Finish::Mirror, 1.0f},
}};
constexpr std::array<Named<ToolSkin::Pattern>, 5> kPatterns{{
    {"plain", ToolSkin::Pattern::Plain},
    {"stripes", ToolSkin::Pattern::Stripes},
    {"weave", ToolSkin::Pattern::Weave},
    {"brushed", ToolSkin::Pattern::Brushed},
    {"bands", ToolSkin::Pattern::Bands},
}};

// Compares the field's text, or the fallback when the field is absent, with each name exactly, so
// case matters. The names passed over are gathered on the way and become the list in the error
// message.
template <class T, std::size_t N>
const Named<T>& Pick(const ContentTable& entry, const char* field, const std::array<Named<T>, N>& names, std::string_view fallback)
{
    const std::string text = entry.Has(field) ? entry.GetString(field) : std::string(fallback);
    std::string known;
    for (const Named<T>& named : names) {
        if (named.name == text) {
            return named;
        }
        known += (known.empty() ? "" : ", ") + std::string(named.name);
    }
    entry.Fail(field, "must be one of " + known);
    return names[0];
}

// A small hash of a column, 0..1: the scratches of brushed steel.
float Scratch(int column)
{
    // Unsigned arithmetic wraps, so a column gives the same scratch on each call; sixteen of the
    // mixed bits divided by 65535 span 0 to 1 inclusive.
    unsigned h = static_cast<unsigned>(column) * 2654435761u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return static_cast<float>((h >> 8) & 0xFFFFu) / 65535.0f;
}

// How much of the pattern colour shows at (u, v), 0..1; u runs round the body.
float PatternAt(ToolSkin::Pattern pattern, float u, float v)
{
    switch (pattern) {
    case ToolSkin::Pattern::Plain: return 0.0f;
    // The distance from u = 0.5 must lie within 0.02 of 0.06, so the stripes cover about 0.42 to
    // 0.46 and 0.54 to 0.58.
    case ToolSkin::Pattern::Stripes: {
        // Two racing stripes down the side the player sees (u = 0.5 faces the close-up camera).
        return std::fabs(std::fabs(u - 0.5f) - 0.06f) < 0.02f ? 1.0f : 0.0f;
    }
    case ToolSkin::Pattern::Weave: {
        // A twill: tows of fibre crossing over two and under two, each shaded along its run.
        const int cu = static_cast<int>(u * 24.0f), cv = static_cast<int>(v * 16.0f);
        // In row 0 columns 0 and 1 run across and 2 and 3 do not; each further row shifts this by
        // one cell, which gives the twill its diagonal.
        const bool across = ((cu + cv) & 3) < 2;
        const float run = across ? u * 24.0f - static_cast<float>(cu) : v * 16.0f - static_cast<float>(cv);
        // The sine is 0 at a cell's edges and 1 at its middle, so tows running across go from 0.75
        // to 1 and the others from 0.25 to 0.5.
        return (across ? 0.75f : 0.25f) + 0.25f * std::sin(run * Mathf::PI);
    }
    case ToolSkin::Pattern::Brushed: return Scratch(static_cast<int>(u * 96.0f)) * 0.6f;
    case ToolSkin::Pattern::Bands: {
        // Polished metal reflects the room in long streaks: a bright window, a dark floor.
        const float a = u * 2.0f * Mathf::PI;
        // Both waves take whole multiples of the angle, so the streaks meet without a seam where u
        // wraps from 1 to 0.
        const float streak = 0.5f + 0.5f * std::sin(a * 2.0f) * std::cos(a * 3.0f + 0.6f);
        return streak * streak;
    }
    }
    return 0.0f;
}

} // namespace

Color ReadHexColor(const ContentTable& entry, const char* field)
{
    const std::string text = entry.GetString(field);
    // Checked before std::stoul, which throws on text without digits and otherwise stops quietly
    // at the first bad character.
    if (text.size() != 7 || text[0] != '#' ||
        text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
        entry.Fail(field, "must be a colour like #RRGGBB");
    }
    return Color::Hex(static_cast<unsigned>(std::stoul(text.substr(1), nullptr, 16)));
}

ToolSkin ToolSkin::Read(const ContentTable& entry)
{
    ToolSkin skin;
    skin.color = ReadHexColor(entry, "color");
    skin.finish = Pick(entry, "finish", kFinishes, "satin").value;
    skin.pattern = Pick(entry, "pattern", kPatterns, "plain").value;
    // A pattern and its colour come together: either one without the other is reported. A "plain"
    // that is written out counts as no pattern.
    if (skin.pattern != Pattern::Plain) {
        if (!entry.Has("patternColor")) {
            entry.Fail("patternColor", "must give the pattern's colour (#RRGGBB) when a pattern is drawn");
        }
        skin.patternColor = ReadHexColor(entry, "patternColor");
    } else if (entry.Has("patternColor")) {
        entry.Fail("patternColor", "has no pattern to colour; give a \"pattern\" or leave it out");
    }
    if (entry.Has("trim")) {
        skin.trim = ReadHexColor(entry, "trim");
    }
    return skin;
}

float ToolSkin::glossiness() const
{
    for (const auto& named : kFinishes) {
        if (named.value == finish) {
            return named.glossiness;
        }
    }
    return 0.45f;
}

std::shared_ptr<Texture2D> ToolSkin::PatternTexture() const
{
    if (pattern == Pattern::Plain) {
        return nullptr;
    }
    constexpr int kSize = 64;
    auto texture = std::make_shared<Texture2D>(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Sampled at texel centres: x = 0 gives u = 0.5 / 64 and x = 63 gives 63.5 / 64. A t
            // of 0 leaves the body colour and 1 gives the pattern colour.
            const float t = Mathf::Clamp01(PatternAt(pattern, (static_cast<float>(x) + 0.5f) / kSize, (static_cast<float>(y) + 0.5f) / kSize));
            texture->SetPixel(x, y, Color(color.r + (patternColor.r - color.r) * t, color.g + (patternColor.g - color.g) * t,
                                          color.b + (patternColor.b - color.b) * t, 1.0f));
        }
    }
    texture->Apply();
    return texture;
}

std::shared_ptr<Material> ToolSkin::BodyMaterial() const
{
    auto texture = PatternTexture();
    // The texture already holds the body colour, so a patterned body is tinted white and only a
    // plain one takes the colour itself.
    auto material = Material::Create(ShaderKind::Lit, texture != nullptr ? Color::white() : color, texture);
    material->SetFloat("_Glossiness", glossiness());
    return material;
}

std::shared_ptr<Material> ToolSkin::TrimMaterial() const
{
    auto material = Material::Create(ShaderKind::Lit, trim);
    // The trim keeps this shine whatever finish the body has.
    material->SetFloat("_Glossiness", 0.8f);
    return material;
}

} // namespace bd
