#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bd {

// One glyph in the atlas: its texture rect (pixels) and metrics at the baked size.
struct Glyph {
    int x = 0, y = 0, width = 0, height = 0; // in the atlas, y down
    float offsetX = 0.0f, offsetY = 0.0f;    // top-left of the bitmap from the pen, y down
    float advance = 0.0f;
    bool present = false;
};

// Signed-distance glyphs of one regular and one bold TrueType face (Latin-1), baked
// once into a single-channel atlas so text stays sharp at every size. Loaded from font
// files at start-up; a missing file is an error naming the path. CPU side only: the
// UI renderer uploads pixels() once.
class GlyphAtlas {
public:
    static constexpr int kAtlasSize = 1024;
    static constexpr float kBakeSize = 44.0f;   // pixel height the glyphs are baked at
    static constexpr int kPadding = 6;          // SDF spread around each glyph, pixels
    static constexpr int kFirst = 32;
    static constexpr int kLast = 255;
    static constexpr int kCount = kLast - kFirst + 1;

    GlyphAtlas();
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    bool Load(const std::string& regularPath, const std::string& boldPath, std::string& error);

    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // Unknown characters draw as '?'.
    const Glyph& glyph(bool bold, std::uint32_t codepoint) const;
    // Extra advance between two glyphs, at the baked size.
    float Kerning(bool bold, std::uint32_t left, std::uint32_t right) const;
    float ascent(bool bold) const { return faces_[bold ? 1 : 0].ascent; }
    float lineHeight(bool bold) const { return faces_[bold ? 1 : 0].lineHeight; }

private:
    struct Face;
    bool LoadFace(Face& face, const std::string& path, std::string& error);
    bool Bake(Face& face, std::string& error);

    struct Face {
        std::vector<unsigned char> file;
        void* info = nullptr; // stbtt_fontinfo, kept out of this header
        float scale = 1.0f;
        float ascent = 0.0f;
        float lineHeight = 0.0f;
        std::array<Glyph, kCount> glyphs{};
    };
    std::array<Face, 2> faces_;
    std::vector<std::uint8_t> pixels_;
    int penX_ = 0, penY_ = 0, rowHeight_ = 0;
};

} // namespace bd
