/*
 * Bakes the glyphs of a regular and a bold font into one shared single-channel distance-field
 * image, and answers metric queries about them. Load reads both fonts, hashes them with the bake
 * settings, and takes the glyph table and pixels from the cache file if its key matches; otherwise
 * it bakes both faces and writes the cache. glyph and Kerning depend on a successful Load. Metrics
 * are in pixels at the bake size, so callers scale them to the size they draw.
 */
#include "platform/render/gl/GlyphAtlas.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <iterator>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace bd {

GlyphAtlas::GlyphAtlas() : pixels_(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0) {}

GlyphAtlas::~GlyphAtlas()
{
    for (Face& face : faces_) {
        // The header-side pointer is untyped, so it must be cast back for delete to free the right
        // type; a face that was not loaded holds null, which delete ignores.
        delete static_cast<stbtt_fontinfo*>(face.info);
    }
}

bool GlyphAtlas::Load(const std::string& regularPath, const std::string& boldPath, std::string& error,
                      const std::filesystem::path& cacheFile)
{
    fromCache_ = false;
    // The fonts are read even when a cache exists, because the key hashes their bytes and Kerning
    // looks into them later.
    if (!LoadFace(faces_[0], regularPath, error) || !LoadFace(faces_[1], boldPath, error)) {
        return false;
    }
    const std::uint64_t key = CacheKey();
    if (!cacheFile.empty() && ReadCache(cacheFile, key)) {
        fromCache_ = true;
        return true;
    }
    // A rejected cache may already have written part of the pixels, so the bake starts from a
    // blank image.
    std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
    penX_ = penY_ = rowHeight_ = 0;
    // Both faces share one pen, so bold glyphs carry on where the regular ones stopped.
    if (!Bake(faces_[0], error) || !Bake(faces_[1], error)) {
        return false;
    }
    if (!cacheFile.empty()) {
        WriteCache(cacheFile, key);
    }
    return true;
}

namespace {

// Raise when the bake or the file layout changes, so old cache files are baked anew.
constexpr std::uint32_t kCacheVersion = 1;
constexpr char kCacheMagic[8] = {'B', 'D', 'G', 'L', 'Y', 'P', 'H', 'S'};

// Written and read as raw bytes; the fields add up to 24 with no padding between them.
struct CacheHeader {
    char magic[8];
    std::uint32_t version;
    std::uint32_t usedRows; // atlas rows that hold glyphs; the rest is blank
    std::uint64_t key;
};

// Continues from the hash passed in, so several calls chain as if their bytes were one run.
void Mix(std::uint64_t& hash, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash = (hash ^ bytes[i]) * 0x100000001b3ULL; // FNV-1a
    }
}

} // namespace

std::uint64_t GlyphAtlas::CacheKey() const
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    // The Glyph size is included because the table is stored as a memory image. The bake size
    // counts to two decimals.
    const int settings[] = {static_cast<int>(kCacheVersion), kAtlasSize, kPadding, kFirst, kLast,
                            static_cast<int>(kBakeSize * 100.0f), static_cast<int>(sizeof(Glyph))};
    Mix(hash, settings, sizeof(settings));
    for (const Face& face : faces_) {
        // Mixing in the length marks where one font ends, so moving bytes from one file to the
        // other changes the key.
        const std::uint64_t size = face.file.size();
        Mix(hash, &size, sizeof(size));
        Mix(hash, face.file.data(), face.file.size());
    }
    return hash;
}

bool GlyphAtlas::ReadCache(const std::filesystem::path& file, std::uint64_t key)
{
    std::ifstream in(file, std::ios::binary);
    CacheHeader header{};
    // The usedRows limit matters beyond validation: it bounds the pixel read below to the size of
    // pixels_.
    if (!in.read(reinterpret_cast<char*>(&header), sizeof(header)) ||
        std::memcmp(header.magic, kCacheMagic, sizeof(kCacheMagic)) != 0 || header.version != kCacheVersion ||
        header.key != key || header.usedRows > static_cast<std::uint32_t>(kAtlasSize)) {
        return false;
    }
    std::array<std::array<Glyph, kCount>, 2> glyphs{};
    std::vector<char> table(sizeof(glyphs));
    if (!in.read(table.data(), static_cast<std::streamsize>(table.size()))) {
        return false;
    }
    // Checks the raw bytes before they become Glyph objects, since reading a bool that holds
    // anything but 0 or 1 is undefined.
    for (std::size_t at = offsetof(Glyph, present); at < table.size(); at += sizeof(Glyph)) {
        if (table[at] != 0 && table[at] != 1) {
            return false; // not a bool this program wrote
        }
    }
    std::memcpy(glyphs.data(), table.data(), table.size());
    std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
    // The file must end exactly after the pixels: a short file fails the read, a longer one fails
    // the peek.
    if (!in.read(reinterpret_cast<char*>(pixels_.data()),
                 static_cast<std::streamsize>(static_cast<std::size_t>(header.usedRows) * kAtlasSize)) ||
        in.peek() != std::char_traits<char>::eof()) {
        return false;
    }
    for (const auto& face : glyphs) {
        for (const Glyph& g : face) {
            // Subtracting from the limit instead of adding x and width avoids integer overflow on
            // huge stored values.
            if (g.x < 0 || g.y < 0 || g.width < 0 || g.height < 0 || g.width > kAtlasSize - g.x ||
                g.height > static_cast<int>(header.usedRows) - g.y) {
                return false; // a damaged table would read outside the atlas
            }
        }
    }
    // The faces change only after every check has passed, so a rejected file leaves their glyph
    // tables untouched.
    faces_[0].glyphs = glyphs[0];
    faces_[1].glyphs = glyphs[1];
    return true;
}

void GlyphAtlas::WriteCache(const std::filesystem::path& file, std::uint64_t key) const
{
    CacheHeader header{};
    std::memcpy(header.magic, kCacheMagic, sizeof(kCacheMagic));
    header.version = kCacheVersion;
    // Rows used so far plus one blank row, capped at the atlas. With the pen at 200 and a tallest
    // glyph of 40, that is 241 rows.
    header.usedRows = static_cast<std::uint32_t>(std::min(kAtlasSize, penY_ + rowHeight_ + 1));
    header.key = key;
    // Written beside the file and renamed over it, so a start that stops half-way (or
    // two starting at once) never leaves a torn cache behind.
    std::filesystem::path partial = file;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&header), sizeof(header));
        for (const Face& face : faces_) {
            out.write(reinterpret_cast<const char*>(face.glyphs.data()), sizeof(face.glyphs));
        }
        out.write(reinterpret_cast<const char*>(pixels_.data()),
                  static_cast<std::streamsize>(static_cast<std::size_t>(header.usedRows) * kAtlasSize));
        // A failed write is not reported: the atlas in memory is complete, and the next start
        // simply bakes again. The enclosing block closes the file before the rename.
        if (!out.flush()) {
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            return;
        }
    }
    std::error_code failed;
    std::filesystem::rename(partial, file, failed);
    if (failed) {
        std::filesystem::remove(partial, failed);
    }
}

bool GlyphAtlas::LoadFace(Face& face, const std::string& path, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "font file '" + path + "' cannot be opened (" + std::strerror(errno) +
                "); the game's fonts ship in content/fonts/ (set BD_CONTENT_DIR if the content folder moved)";
        return false;
    }
    // stb_truetype keeps a pointer into these bytes instead of copying them, so they must stay
    // unchanged as long as info is used.
    face.file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    auto* info = new stbtt_fontinfo{};
    // Stored before the font is checked, so the destructor frees it even when loading fails below.
    face.info = info;
    if (face.file.empty() || !stbtt_InitFont(info, face.file.data(), stbtt_GetFontOffsetForIndex(face.file.data(), 0))) {
        error = "font file '" + path + "' is not a TrueType font";
        return false;
    }
    face.scale = stbtt_ScaleForPixelHeight(info, kBakeSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(info, &ascent, &descent, &gap);
    face.ascent = static_cast<float>(ascent) * face.scale;
    // The descent is negative, so subtracting it adds the depth below the baseline. The scale
    // makes ascent minus descent equal the bake size; the line gap comes on top.
    face.lineHeight = static_cast<float>(ascent - descent + gap) * face.scale;
    return true;
}

bool GlyphAtlas::Bake(Face& face, std::string& error)
{
    auto* info = static_cast<stbtt_fontinfo*>(face.info);
    constexpr unsigned char kOnEdge = 128;
    // Makes the value fall from 128 on the outline to 0 at kPadding pixels outside it, so the
    // padding holds the whole falloff.
    constexpr float kDistanceScale = 128.0f / kPadding;
    for (int c = kFirst; c <= kLast; ++c) {
        if (c >= 127 && c < 160) {
            continue; // control characters
        }
        Glyph& g = face.glyphs[static_cast<size_t>(c - kFirst)];
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(info, c, &advance, &bearing);
        g.advance = static_cast<float>(advance) * face.scale;
        // Index 0 means the font lacks the character, and glyph then returns the question mark
        // instead. A space counts as present regardless, since it needs only its advance.
        g.present = stbtt_FindGlyphIndex(info, c) != 0 || c == ' ';
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* sdf = stbtt_GetCodepointSDF(info, face.scale, c, kPadding, kOnEdge, kDistanceScale, &w, &h, &xoff, &yoff);
        if (sdf == nullptr) {
            continue; // blank glyph (space)
        }
        // Glyphs are packed in rows, left to right. When one does not fit, a new row starts below
        // the tallest glyph so far: after a first row 40 high, at y 41. The spare pixel keeps
        // linear filtering from picking up a neighbour.
        if (penX_ + w + 1 > kAtlasSize) {
            penX_ = 0;
            penY_ += rowHeight_ + 1;
            rowHeight_ = 0;
        }
        if (penY_ + h + 1 > kAtlasSize) {
            stbtt_FreeSDF(sdf, nullptr);
            error = "the glyph atlas is full; lower GlyphAtlas::kBakeSize";
            return false;
        }
        for (int row = 0; row < h; ++row) {
            std::memcpy(&pixels_[static_cast<size_t>(penY_ + row) * kAtlasSize + static_cast<size_t>(penX_)],
                        &sdf[static_cast<size_t>(row) * static_cast<size_t>(w)], static_cast<size_t>(w));
        }
        stbtt_FreeSDF(sdf, nullptr);
        g.x = penX_;
        g.y = penY_;
        g.width = w;
        g.height = h;
        // The offsets run from the pen position on the baseline to the bitmap's top left corner,
        // padding included, with y downwards.
        g.offsetX = static_cast<float>(xoff);
        g.offsetY = static_cast<float>(yoff);
        penX_ += w + 1;
        rowHeight_ = h > rowHeight_ ? h : rowHeight_;
    }
    return true;
}

const Glyph& GlyphAtlas::glyph(bool bold, std::uint32_t codepoint) const
{
    const Face& face = faces_[bold ? 1 : 0];
    if (codepoint >= static_cast<std::uint32_t>(kFirst) && codepoint <= static_cast<std::uint32_t>(kLast)) {
        const Glyph& g = face.glyphs[codepoint - kFirst];
        if (g.present) {
            return g;
        }
    }
    // Characters outside the baked range or missing from the font share this fallback, so callers
    // need no check for a missing glyph.
    return face.glyphs[static_cast<size_t>('?' - kFirst)];
}

float GlyphAtlas::Kerning(bool bold, std::uint32_t left, std::uint32_t right) const
{
    const Face& face = faces_[bold ? 1 : 0];
    // The font gives kerning in its own units; the face's scale turns it into bake-size pixels,
    // matching the advances.
    return static_cast<float>(stbtt_GetCodepointKernAdvance(static_cast<stbtt_fontinfo*>(face.info),
                                                            static_cast<int>(left), static_cast<int>(right))) *
           face.scale;
}

} // namespace bd
