#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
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
// into a single-channel atlas so text stays sharp at every size. Loaded from font
// files at start-up; a missing file is an error naming the path. Baking takes longer
// than the rest of a window's start, so the baked atlas is kept in a cache file keyed
// by the fonts' bytes and the bake settings, and later starts read it back. CPU side
// only: the UI renderer uploads pixels() once.
class GlyphAtlas {
public:
    static constexpr std::string_view kCacheFileName = "glyph-atlas.cache";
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

    // With an empty `cacheFile` it always bakes. A cache file that is missing, damaged or
    // made from other fonts or settings is baked anew and rewritten; one that cannot be
    // written only costs the next start its time. A FIFO, folder, device or symbolic link
    // in the cache's place is never opened nor replaced: one warning names it and the
    // atlas is baked.
    bool Load(const std::string& regularPath, const std::string& boldPath, std::string& error,
              const std::filesystem::path& cacheFile = {});
    // True when the last Load read the cache instead of baking.
    bool fromCache() const { return fromCache_; }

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
    std::uint64_t CacheKey() const;
    // False when the cache cannot be used; `refused` then names what stands in its place
    // when that is not a regular file.
    bool ReadCache(const std::filesystem::path& file, std::uint64_t key, std::string& refused);
    void WriteCache(const std::filesystem::path& file, std::uint64_t key) const;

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
    bool fromCache_ = false;
};

} // namespace bd
