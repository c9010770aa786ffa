#include "platform/render/gl/GlyphAtlas.h"

#include <cerrno>
#include <cmath>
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
        delete static_cast<stbtt_fontinfo*>(face.info);
    }
}

bool GlyphAtlas::Load(const std::string& regularPath, const std::string& boldPath, std::string& error)
{
    return LoadFace(faces_[0], regularPath, error) && LoadFace(faces_[1], boldPath, error) && Bake(faces_[0], error) &&
           Bake(faces_[1], error);
}

bool GlyphAtlas::LoadFace(Face& face, const std::string& path, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "font file '" + path + "' cannot be opened (" + std::strerror(errno) +
                "); the game's fonts ship in content/fonts/ (set BD_CONTENT_DIR if the content folder moved)";
        return false;
    }
    face.file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    auto* info = new stbtt_fontinfo{};
    face.info = info;
    if (face.file.empty() || !stbtt_InitFont(info, face.file.data(), stbtt_GetFontOffsetForIndex(face.file.data(), 0))) {
        error = "font file '" + path + "' is not a TrueType font";
        return false;
    }
    face.scale = stbtt_ScaleForPixelHeight(info, kBakeSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(info, &ascent, &descent, &gap);
    face.ascent = static_cast<float>(ascent) * face.scale;
    face.lineHeight = static_cast<float>(ascent - descent + gap) * face.scale;
    return true;
}

bool GlyphAtlas::Bake(Face& face, std::string& error)
{
    auto* info = static_cast<stbtt_fontinfo*>(face.info);
    constexpr unsigned char kOnEdge = 128;
    constexpr float kDistanceScale = 128.0f / kPadding;
    for (int c = kFirst; c <= kLast; ++c) {
        if (c >= 127 && c < 160) {
            continue; // control characters
        }
        Glyph& g = face.glyphs[static_cast<size_t>(c - kFirst)];
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(info, c, &advance, &bearing);
        g.advance = static_cast<float>(advance) * face.scale;
        g.present = stbtt_FindGlyphIndex(info, c) != 0 || c == ' ';
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* sdf = stbtt_GetCodepointSDF(info, face.scale, c, kPadding, kOnEdge, kDistanceScale, &w, &h, &xoff, &yoff);
        if (sdf == nullptr) {
            continue; // blank glyph (space)
        }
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

float GlyphAtlas::Kerning(bool bold, std::uint32_t left, std::uint32_t right) const
{
    const Face& face = faces_[bold ? 1 : 0];
    return static_cast<float>(stbtt_GetCodepointKernAdvance(static_cast<stbtt_fontinfo*>(face.info),
                                                            static_cast<int>(left), static_cast<int>(right))) *
           face.scale;
}

} // namespace bd
