/*
 * Turns two TrueType fonts into one sheet of signed-distance glyphs, with a table per face saying
 * where each glyph lies and how far it advances. Load parses both fonts even when the cache will
 * serve, because the cache key hashes their bytes and Kerning asks the parsed font later. It then
 * takes the sheet from the cache or bakes the faces one after the other. Both bakes share one pen,
 * so the bold glyphs carry on where the regular ones stopped, and WriteCache works out the used
 * rows from where that pen ended. Lookups need a Load that succeeded.
 */
#include "platform/render/gl/GlyphAtlas.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "platform/engine/FileKind.h"
#include "platform/engine/Log.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace bd {

GlyphAtlas::GlyphAtlas() : pixels_(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0) {}

GlyphAtlas::~GlyphAtlas()
{
    // `info` is a void pointer, so it must be cast back to the type LoadFace allocated before it
    // is deleted.
    for (Face& face : faces_) {
        delete static_cast<stbtt_fontinfo*>(face.info);
    }
}

bool GlyphAtlas::Load(const std::string& regularPath, const std::string& boldPath, std::string& error,
                      const std::filesystem::path& cacheFile)
{
    fromCache_ = false;
    if (!LoadFace(faces_[0], regularPath, error) || !LoadFace(faces_[1], boldPath, error)) {
        return false;
    }
    const std::uint64_t key = CacheKey();
    std::string refused;
    if (!cacheFile.empty() && ReadCache(cacheFile, key, refused)) {
        fromCache_ = true;
        return true;
    }
    if (!refused.empty()) {
        Debug::LogWarning("Glyph atlas: the cache " + refused + "; baking the atlas and leaving it as it is");
    }
    // A cache read that failed late may already have filled part of the sheet, so baking starts
    // from blank pixels with the pen at the origin.
    std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
    penX_ = penY_ = rowHeight_ = 0;
    if (!Bake(faces_[0], error) || !Bake(faces_[1], error)) {
        return false;
    }
    if (!cacheFile.empty() && refused.empty()) {
        WriteCache(cacheFile, key);
    }
    return true;
}

namespace {

// Raise when the bake or the file layout changes, so old cache files are baked anew.
constexpr std::uint32_t kCacheVersion = 1;
constexpr char kCacheMagic[8] = {'B', 'D', 'G', 'L', 'Y', 'P', 'H', 'S'};

// Written and read as raw memory: 8 + 4 + 4 + 8 bytes leave no padding between the fields. A
// change of layout needs a new kCacheVersion.
struct CacheHeader {
    char magic[8];
    std::uint32_t version;
    std::uint32_t usedRows; // atlas rows that hold glyphs; the rest is blank
    std::uint64_t key;
};

void Mix(std::uint64_t& hash, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash = (hash ^ bytes[i]) * 0x100000001b3ULL; // FNV-1a
    }
}

} // namespace

// Hashes whatever can change the baked result. The bake size goes in as hundredths, so 44.0 counts
// as 4400, and sizeof(Glyph) catches most changes to the table's layout.
std::uint64_t GlyphAtlas::CacheKey() const
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    const int settings[] = {static_cast<int>(kCacheVersion), kAtlasSize, kPadding, kFirst, kLast,
                            static_cast<int>(kBakeSize * 100.0f), static_cast<int>(sizeof(Glyph))};
    Mix(hash, settings, sizeof(settings));
    for (const Face& face : faces_) {
        // The length goes in ahead of the bytes, so the same bytes split differently between the
        // two fonts give another key.
        const std::uint64_t size = face.file.size();
        Mix(hash, &size, sizeof(size));
        Mix(hash, face.file.data(), face.file.size());
    }
    return hash;
}

// The glyph tables in `faces_` are replaced only after every check has passed, but `pixels_` is
// overwritten on the way; after a false return the caller must clear it.
bool GlyphAtlas::ReadCache(const std::filesystem::path& file, std::uint64_t key, std::string& refused)
{
    // Opened without waiting and without following a link: a FIFO would block the start.
    std::FILE* opened = OpenRegularFileForReading(file, refused, Links::Refuse);
    if (opened == nullptr) {
        return false;
    }
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(opened, std::fclose);
    const auto read = [opened](void* into, std::size_t bytes) { return std::fread(into, 1, bytes, opened) == bytes; };
    CacheHeader header{};
    // Bounding usedRows here keeps the later pixel read inside `pixels_`, which holds exactly
    // kAtlasSize rows.
    if (!read(&header, sizeof(header)) ||
        std::memcmp(header.magic, kCacheMagic, sizeof(kCacheMagic)) != 0 || header.version != kCacheVersion ||
        header.key != key || header.usedRows > static_cast<std::uint32_t>(kAtlasSize)) {
        return false;
    }
    std::array<std::array<Glyph, kCount>, 2> glyphs{};
    // The table is first read as plain bytes, because a bool holding anything but 0 or 1 is
    // undefined to use.
    std::vector<char> table(sizeof(glyphs));
    if (!read(table.data(), table.size())) {
        return false;
    }
    // Steps from one `present` byte to the next: with 4-byte ints and floats they lie at 28, 60,
    // 92 and so on.
    for (std::size_t at = offsetof(Glyph, present); at < table.size(); at += sizeof(Glyph)) {
        if (table[at] != 0 && table[at] != 1) {
            return false; // not a bool this program wrote
        }
    }
    std::memcpy(glyphs.data(), table.data(), table.size());
    std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
    char past = 0;
    // The one-byte read has to fail: a file longer than its header promises is turned down as well
    // as a short one.
    if (!read(pixels_.data(), static_cast<std::size_t>(header.usedRows) * kAtlasSize) || read(&past, 1)) {
        return false;
    }
    for (const auto& face : glyphs) {
        for (const Glyph& g : face) {
            // The limits are subtracted rather than added, so huge values cannot overflow. At x =
            // 1000 a width of up to 24 passes.
            if (g.x < 0 || g.y < 0 || g.width < 0 || g.height < 0 || g.width > kAtlasSize - g.x ||
                g.height > static_cast<int>(header.usedRows) - g.y) {
                return false; // a damaged table would read outside the atlas
            }
        }
    }
    faces_[0].glyphs = glyphs[0];
    faces_[1].glyphs = glyphs[1];
    return true;
}

void GlyphAtlas::WriteCache(const std::filesystem::path& file, std::uint64_t key) const
{
    CacheHeader header{};
    std::memcpy(header.magic, kCacheMagic, sizeof(kCacheMagic));
    header.version = kCacheVersion;
    // penY_ is the top of the last row of glyphs: at 600 with a row height of 50, 651 rows are
    // stored, the blank line below included.
    header.usedRows = static_cast<std::uint32_t>(std::min(kAtlasSize, penY_ + rowHeight_ + 1));
    header.key = key;
    // Written beside the file and renamed over it, so a start that stops half-way (or
    // two starting at once) never leaves a torn cache behind. The partial file gets a fresh name of its own and is written through the descriptor
    // that made it, so nothing standing at a fixed name (a FIFO, a link) is ever opened.
    std::string name = file.string() + ".partial-XXXXXX";
    // mkostemp replaces the X's inside `name` itself, so the real path is known only after this
    // call.
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    ::fchmod(fd, 0644); // as a file made by name would be, not mkostemp's 0600
    const std::filesystem::path partial = name;
    std::FILE* out = ::fdopen(fd, "wb");
    // Once fdopen succeeds, fclose also closes the descriptor; only on this path must it be closed
    // by hand.
    if (out == nullptr) {
        ::close(fd);
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        return;
    }
    bool written = std::fwrite(&header, sizeof(header), 1, out) == 1;
    for (const Face& face : faces_) {
        written = written && std::fwrite(face.glyphs.data(), sizeof(face.glyphs), 1, out) == 1;
    }
    const std::size_t pixelBytes = static_cast<std::size_t>(header.usedRows) * kAtlasSize;
    written = written && std::fwrite(pixels_.data(), 1, pixelBytes, out) == pixelBytes;
    // fclose comes before `written` in the condition so that it runs even after a failed write.
    written = std::fclose(out) == 0 && written;
    if (!written) {
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        return;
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
    // stb_truetype keeps a pointer into these bytes instead of copying them, so `file` must stay
    // unchanged for as long as `info` is used.
    face.file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    auto* info = new stbtt_fontinfo{};
    // Stored before the font is checked, so the destructor frees it even when the check fails.
    face.info = info;
    if (face.file.empty() || !stbtt_InitFont(info, face.file.data(), stbtt_GetFontOffsetForIndex(face.file.data(), 0))) {
        error = "font file '" + path + "' is not a TrueType font";
        return false;
    }
    face.scale = stbtt_ScaleForPixelHeight(info, kBakeSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(info, &ascent, &descent, &gap);
    face.ascent = static_cast<float>(ascent) * face.scale;
    // Descent is negative below the baseline, so subtracting it adds height. With ascent 1900,
    // descent -500 and no gap, 2400 units scale to exactly kBakeSize, 44 pixels.
    face.lineHeight = static_cast<float>(ascent - descent + gap) * face.scale;
    return true;
}

bool GlyphAtlas::Bake(Face& face, std::string& error)
{
    auto* info = static_cast<stbtt_fontinfo*>(face.info);
    constexpr unsigned char kOnEdge = 128;
    // The outline is stored as 128 and each pixel outwards takes off 128 / 6, about 21.3, so the
    // value reaches 0 just at the edge of the padding.
    constexpr float kDistanceScale = 128.0f / kPadding;
    for (int c = kFirst; c <= kLast; ++c) {
        if (c >= 127 && c < 160) {
            continue; // control characters
        }
        Glyph& g = face.glyphs[static_cast<size_t>(c - kFirst)];
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(info, c, &advance, &bearing);
        g.advance = static_cast<float>(advance) * face.scale;
        // Space counts as present without asking the font, or it would be drawn as '?'. Its
        // advance is set above, before the blank-glyph exit.
        g.present = stbtt_FindGlyphIndex(info, c) != 0 || c == ' ';
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* sdf = stbtt_GetCodepointSDF(info, face.scale, c, kPadding, kOnEdge, kDistanceScale, &w, &h, &xoff, &yoff);
        if (sdf == nullptr) {
            continue; // blank glyph (space)
        }
        // Glyphs fill rows from left to right with a pixel between them. At penX_ 990 a glyph 40
        // wide would need 1031, so a new row starts; below a row at 100 whose tallest glyph is 50,
        // that is 151.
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
        g.offsetX = static_cast<float>(xoff);
        g.offsetY = static_cast<float>(yoff);
        penX_ += w + 1;
        rowHeight_ = h > rowHeight_ ? h : rowHeight_;
    }
    return true;
}

// Codes outside the table, the skipped control characters and glyphs the font lacks all end at the
// entry for '?', index 63 - 32 = 31. The reference points into `faces_`, so a later Load may
// change what it shows.
const Glyph& GlyphAtlas::glyph(bool bold, std::uint32_t codepoint) const
{
    const Face& face = faces_[bold ? 1 : 0];
    if (codepoint >= static_cast<std::uint32_t>(kFirst) && codepoint <= static_cast<std::uint32_t>(kLast)) {
        const Glyph& g = face.glyphs[codepoint - kFirst];
        if (g.present) {
            return g;
        }
    }
    return face.glyphs[static_cast<size_t>('?' - kFirst)];
}

// Works on the parsed font, not the atlas, so it answers the same after a cached start. The font's
// units are scaled like the advances, so the two can be added.
float GlyphAtlas::Kerning(bool bold, std::uint32_t left, std::uint32_t right) const
{
    const Face& face = faces_[bold ? 1 : 0];
    return static_cast<float>(stbtt_GetCodepointKernAdvance(static_cast<stbtt_fontinfo*>(face.info),
                                                            static_cast<int>(left), static_cast<int>(right))) *
           face.scale;
}

} // namespace bd
