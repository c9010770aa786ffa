/*
 * Collects rectangles and glyphs as quads in one CPU array and draws them together with a single
 * shader. Init must succeed first; then each frame runs Begin, any number of Shape, Box and Text
 * calls, and End. Shape and Text both end in PushQuad, which fills the array and calls Flush when
 * it is full, so quads are drawn in the order they were added. Text first has BreakLines split the
 * string into byte ranges held in lines_, then places glyphs from the atlas. Coordinates are
 * pixels with y growing upwards.
 */
#include "platform/render/gl/GlUiBatch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/render/gl/shaders/UiShader.h"
#include "platform/ui/UiFont.h"

namespace bd {
namespace {

// The sum of the six attribute sizes set up in Init: 2 + 2 + 4 + 4 + 4 + 4. PushQuad writes its
// values in that same order.
constexpr int kFloatsPerVertex = 20;
constexpr float kHalfPi = 1.57079633f;

// Latin-1 needs at most two UTF-8 bytes; anything else reads as one unknown character.
std::uint32_t NextCodepoint(std::string_view text, size_t& i)
{
    // The caller must make sure i is inside the text. The cast matters because char may be signed,
    // which would make bytes above 0x7F negative.
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) {
        return lead;
    }
    int continuation = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    // The mask drops the length bits of the lead byte. For the bytes C3 A9, one continuation byte
    // follows, C3 & 1F gives 3, and the loop makes (3 << 6) | 29 = E9, all in hex.
    std::uint32_t code = lead & (0x3Fu >> continuation);
    // Stops at the end of the text or at a byte that is no continuation, so a cut-off sequence
    // does not swallow the character after it.
    while (continuation-- > 0 && i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) {
        code = (code << 6) | (static_cast<unsigned char>(text[i++]) & 0x3Fu);
    }
    return code;
}

} // namespace

bool GlUiBatch::Init(std::string& error, const std::filesystem::path& atlasCache)
{
    return Init(UiFont::RegularPath(), UiFont::BoldPath(), error, atlasCache);
}

bool GlUiBatch::Init(const std::string& regularFont, const std::string& boldFont, std::string& error,
                     const std::filesystem::path& atlasCache)
{
    if (!atlas_.Load(regularFont, boldFont, error, atlasCache)) {
        return false;
    }
    if (!program_.Build("ui", glsl::kUiVertex, glsl::kUiFragment)) {
        error = program_.error();
        return false;
    }
    screenUniform_ = program_.Uniform("u_screen");
    program_.Use();
    // Sets a uniform of the program in use, hence the Use call just before; 0 is the texture unit
    // Flush binds the atlas to.
    glUniform1i(program_.Uniform("u_atlas"), 0);

    glGenTextures(1, &atlasTexture_);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    // The atlas is one byte per pixel with tightly packed rows, while GL by default expects each
    // row to start on a multiple of four bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, GlyphAtlas::kAtlasSize, GlyphAtlas::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas_.pixels().data());
    // The default minifying filter wants mipmaps, and only level 0 is uploaded. Linear filtering
    // also blends distances between texels, which keeps scaled glyph edges smooth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    vertices_.resize(static_cast<size_t>(kMaxQuads) * 4 * kFloatsPerVertex);
    std::vector<std::uint32_t> indices(static_cast<size_t>(kMaxQuads) * 6);
    // The index pattern is the same for every quad, so it is built once. Quad 1 starts at vertex 4
    // and gets 4, 5, 6 and 6, 7, 4.
    for (std::uint32_t q = 0; q < static_cast<std::uint32_t>(kMaxQuads); ++q) {
        const std::uint32_t b = q * 4;
        const std::uint32_t quad[6] = {b, b + 1, b + 2, b + 2, b + 3, b};
        std::copy(quad, quad + 6, &indices[q * 6]);
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), nullptr, GL_STREAM_DRAW);
    // The vertex array remembers this binding, so Flush need not bind the index buffer again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    const int sizes[] = {2, 2, 4, 4, 4, 4};
    size_t offset = 0;
    for (GLuint attribute = 0; attribute < 6; ++attribute) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribPointer(attribute, sizes[attribute], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offset * sizeof(float)));
        offset += static_cast<size_t>(sizes[attribute]);
    }
    glBindVertexArray(0);
    lines_.reserve(64);
    return true;
}

void GlUiBatch::Begin(int screenWidth, int screenHeight)
{
    // A minimised window can report a size of 0; at least 1 keeps the viewport and u_screen
    // usable.
    width_ = std::max(screenWidth, 1);
    height_ = std::max(screenHeight, 1);
    // Quads not yet flushed are dropped here, so each Begin needs its End.
    quads_ = 0;
}

void GlUiBatch::PushQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color color,
                         const float shape[4], const float params[4], const float fill[4])
{
    // The array holds kMaxQuads quads; flushing resets the count, and this quad becomes the first
    // of the next batch.
    if (quads_ == kMaxQuads) {
        Flush();
    }
    // Corners: bottom-left, top-left, top-right, bottom-right; shape.xy holds the centre.
    const float corners[4][4] = {{x0, y0, u0, v1}, {x0, y1, u0, v0}, {x1, y1, u1, v0}, {x1, y0, u1, v1}};
    float* out = &vertices_[static_cast<size_t>(quads_) * 4 * kFloatsPerVertex];
    for (const auto& c : corners) {
        // Corner positions are also stored relative to the shape's centre, next to its half size.
        // A corner at (0, 0) of a shape centred on (50, 20) stores (-50, -20). The other values
        // repeat on all four corners, so they come out constant across the quad.
        const float v[kFloatsPerVertex] = {c[0],           c[1],           c[2],      c[3],     color.r,   color.g,   color.b,
                                           color.a,        c[0] - shape[0], c[1] - shape[1], shape[2], shape[3], params[0],
                                           params[1],      params[2],      params[3], fill[0],  fill[1],   fill[2],   fill[3]};
        std::copy(v, v + kFloatsPerVertex, out);
        out += kFloatsPerVertex;
    }
    ++quads_;
}

void GlUiBatch::Shape(const Rect& shape, const Rect& drawn, Color color, float cornerRadius, float softness,
                      const RadialFill* radial)
{
    if (color.a <= 0.0f || drawn.width <= 0.0f || drawn.height <= 0.0f) {
        return;
    }
    // Centre and half size come from the whole shape, not the drawn part, so a half-full bar keeps
    // its rounded outer end and gets a straight cut.
    const Vector2 c = shape.center();
    const float shapeInfo[4] = {c.x, c.y, shape.width * 0.5f, shape.height * 0.5f};
    const float params[4] = {cornerRadius, 0.0f, softness, 0.0f};
    // The last value stays 0 for a plain shape and becomes 1 for a radial fill.
    float fill[4] = {1.0f, 0.0f, 1.0f, 0.0f};
    if (radial != nullptr) {
        if (radial->amount <= 0.0f) {
            return;
        }
        fill[0] = radial->amount;
        // Quarter turns from the top: origin 2 gives about 3.14. The mask keeps the origin within
        // 0 to 3.
        fill[1] = static_cast<float>(radial->origin & 3) * kHalfPi;
        fill[2] = radial->clockwise ? 1.0f : -1.0f;
        fill[3] = 1.0f;
    }
    // Soft shapes reach past their rect by the softness.
    const float grow = softness;
    PushQuad(drawn.x - grow, drawn.y - grow, drawn.xMax() + grow, drawn.yMax() + grow, 0, 0, 0, 0, color, shapeInfo,
             params, fill);
}

float GlUiBatch::Advance(std::string_view text, size_t begin, size_t end, float scale, bool bold) const
{
    float width = 0.0f;
    std::uint32_t previous = 0;
    for (size_t i = begin; i < end;) {
        const std::uint32_t code = NextCodepoint(text, i);
        // Kerning belongs to a pair, so the first character has none. Text moves its pen by the
        // same sums, which keeps measured and drawn widths equal.
        if (previous != 0) {
            width += atlas_.Kerning(bold, previous, code) * scale;
        }
        width += atlas_.glyph(bold, code).advance * scale;
        previous = code;
    }
    return width;
}

float GlUiBatch::MeasureWidth(std::string_view text, float pixelSize, bool bold) const
{
    return Advance(text, 0, text.size(), pixelSize / GlyphAtlas::kBakeSize, bold);
}

void GlUiBatch::BreakLines(std::string_view text, float maxWidth, float scale, bool bold)
{
    lines_.clear();
    size_t start = 0;
    size_t lastSpace = std::string_view::npos;
    for (size_t i = 0; i < text.size();) {
        const size_t at = i;
        const std::uint32_t code = NextCodepoint(text, i);
        if (code == '\n') {
            // The range leaves out the newline itself. "a\nb" gives the byte ranges 0 to 1 and 2
            // to 3.
            lines_.push_back({start, at, Advance(text, start, at, scale, bold)});
            start = i;
            lastSpace = std::string_view::npos;
            continue;
        }
        if (code == ' ') {
            lastSpace = at;
            continue;
        }
        // Breaks at the last space once the text up to the current character is too wide. With
        // room for seven equal characters, "aaa bbb ccc" breaks when the first c is reached: the
        // line is bytes 0 to 7 and the next starts at 8. A word without a space before it is not
        // split and runs past the edge.
        if (lastSpace != std::string_view::npos && lastSpace > start && Advance(text, start, i, scale, bold) > maxWidth) {
            lines_.push_back({start, lastSpace, Advance(text, start, lastSpace, scale, bold)});
            start = lastSpace + 1;
            lastSpace = std::string_view::npos;
        }
    }
    // The rest is added even when empty, so there is at least one line and a trailing newline
    // counts in the block height.
    lines_.push_back({start, text.size(), Advance(text, start, text.size(), scale, bold)});
}

void GlUiBatch::Text(std::string_view text, const Rect& rect, float pixelSize, Color color, TextAnchor alignment, bool bold)
{
    if (text.empty() || color.a <= 0.0f || pixelSize <= 0.5f) {
        return;
    }
    const float scale = pixelSize / GlyphAtlas::kBakeSize;
    // Half a pixel of slack keeps text whose rect was sized to its measured width from wrapping
    // through float rounding.
    BreakLines(text, rect.width + 0.5f, scale, bold);
    const float lineHeight = atlas_.lineHeight(bold) * scale;
    const float blockHeight = lineHeight * static_cast<float>(lines_.size());
    // The anchor counts row by row from the top left: 5 gives column 2 and row 1, right-aligned in
    // the middle.
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    // The top edge of the text block. In a rect from y 0 to 100, two lines of 20 start at 100, 70
    // or 40 for top, middle and bottom.
    const float top = row == 0 ? rect.yMax() : row == 1 ? rect.center().y + blockHeight * 0.5f : rect.y + blockHeight;
    // Centre on the visible glyph body rather than the full line box, which carries
    // room for accents above and a gap below.
    const float nudge = row == 1 ? lineHeight * 0.06f : 0.0f;
    const float inv = 1.0f / GlyphAtlas::kAtlasSize;
    const float shape[4] = {0, 0, 1, 1};
    const float params[4] = {0.0f, 1.0f, 0.0f, 0.0f};
    const float fill[4] = {1.0f, 0.0f, 1.0f, 0.0f};
    float baseline = top - atlas_.ascent(bold) * scale - nudge;
    for (const Line& line : lines_) {
        float pen = column == 0 ? rect.x : column == 1 ? rect.center().x - line.width * 0.5f : rect.xMax() - line.width;
        std::uint32_t previous = 0;
        for (size_t i = line.begin; i < line.end;) {
            const std::uint32_t code = NextCodepoint(text, i);
            if (previous != 0) {
                pen += atlas_.Kerning(bold, previous, code) * scale;
            }
            const Glyph& g = atlas_.glyph(bold, code);
            if (g.width > 0) {
                // Only the drawn position is rounded to whole pixels; the pen keeps its fraction,
                // so rounding errors do not add up along the line.
                const float x0 = std::round(pen) + g.offsetX * scale;
                // offsetY counts downwards from the baseline and is negative above it, so
                // subtracting it moves the glyph's top edge up.
                const float y1 = std::round(baseline) - g.offsetY * scale;
                PushQuad(x0, y1 - static_cast<float>(g.height) * scale, x0 + static_cast<float>(g.width) * scale, y1,
                         static_cast<float>(g.x) * inv, static_cast<float>(g.y) * inv,
                         static_cast<float>(g.x + g.width) * inv, static_cast<float>(g.y + g.height) * inv, color, shape,
                         params, fill);
            }
            pen += g.advance * scale;
            previous = code;
        }
        baseline -= lineHeight;
    }
}

void GlUiBatch::Flush()
{
    if (quads_ == 0) {
        return;
    }
    // Sets all the state it depends on, since whatever drew before may have left another
    // framebuffer, viewport or depth test. Depth testing and culling stay off afterwards.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so the target's alpha is not weakened: 0.5 drawn over 1 gives 0.5
    // + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    glUniform2f(screenUniform_, static_cast<float>(width_), static_cast<float>(height_));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Uploads just the quads in use, 320 bytes each, into the storage that Init reserved.
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(quads_) * 4 * kFloatsPerVertex * sizeof(float),
                    vertices_.data());
    glDrawElements(GL_TRIANGLES, quads_ * 6, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    quads_ = 0;
}

void GlUiBatch::End() { Flush(); }

} // namespace bd
