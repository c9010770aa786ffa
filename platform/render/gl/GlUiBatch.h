#pragma once
#include <epoxy/gl.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlyphAtlas.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextAnchor.h"

namespace bd {

// A radial fill of a shape: the share shown, where it starts and which way it runs.
struct RadialFill {
    float amount = 1.0f;
    int origin = 0;        // 0 top, 1 right, 2 bottom, 3 left
    bool clockwise = true;
};

// Draws screen-space rectangles and text in one batched draw call per flush: rounded
// corners and soft edges from a signed distance in the shader, text from the SDF glyph
// atlas. Buffers are sized once; a frame with more quads than fit flushes early.
// Used by the UI painter and the ad overlay between Begin and End.
class GlUiBatch {
public:
    static constexpr int kMaxQuads = 8192;

    // `atlasCache` keeps the baked glyphs between runs (see GlyphAtlas); empty bakes each time.
    bool Init(const std::string& regularFont, const std::string& boldFont, std::string& error,
              const std::filesystem::path& atlasCache = {});
    // With the game's own typeface (UiFont, content/fonts/).
    bool Init(std::string& error, const std::filesystem::path& atlasCache = {});

    void Begin(int screenWidth, int screenHeight);
    // `shape` is the whole rounded rectangle; `drawn` the part of it to draw (a bar's fill).
    void Shape(const Rect& shape, const Rect& drawn, Color color, float cornerRadius, float softness = 0.0f,
               const RadialFill* radial = nullptr);
    void Box(const Rect& rect, Color color, float cornerRadius = 0.0f) { Shape(rect, rect, color, cornerRadius); }
    // Wraps at word boundaries to the rect's width; lines that do not fit vertically overflow.
    void Text(std::string_view text, const Rect& rect, float pixelSize, Color color, TextAnchor alignment, bool bold);
    float MeasureWidth(std::string_view text, float pixelSize, bool bold) const;
    void End();

private:
    struct Line {
        size_t begin, end;
        float width;
    };
    void PushQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color color,
                  const float shape[4], const float params[4], const float fill[4]);
    void Flush();
    void BreakLines(std::string_view text, float maxWidth, float scale, bool bold);
    float Advance(std::string_view text, size_t begin, size_t end, float scale, bool bold) const;

    GlyphAtlas atlas_;
    GlProgram program_;
    GLint screenUniform_ = -1;
    GLuint vao_ = 0, vbo_ = 0, ebo_ = 0, atlasTexture_ = 0;
    std::vector<float> vertices_;
    int quads_ = 0;
    std::vector<Line> lines_;
    int width_ = 1, height_ = 1;
};

} // namespace bd
