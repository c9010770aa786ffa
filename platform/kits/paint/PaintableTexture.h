#pragma once
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/kits/paint/ChannelCoverage.h"
#include "platform/kits/paint/PaintColor.h"
#include "platform/render/Texture2D.h"

namespace bd {

// The texture a brush paints: an RGBA8 Texture2D (give texture() to the material that
// shows it), its unpainted colour, the coverage area (the texels its surfaces map,
// or the whole image until a surface claims some) and the coverage counters kept
// current on every write. Surfaces share it through shared_ptr; brushes write
// texels through PaintTexel and send the changed rectangle with ApplyPainted.
class PaintableTexture {
public:
    PaintableTexture(int width, int height, Color unpainted = Color::clear());
    PaintableTexture(const PaintableTexture&) = delete;
    PaintableTexture& operator=(const PaintableTexture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    Color unpainted() const { return unpainted_.ToColor(); }
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }

    // Every texel back to the unpainted colour; counters follow at once.
    void Clear();

    // Writes texel (x, y); off-image texels are ignored. Counters follow only for
    // texels inside the coverage area. Becomes visible after ApplyPainted. Brushes
    // writing many texels in one colour use a TexelWriter instead.
    void PaintTexel(int x, int y, Rgba8 color);
    // Off-image coordinates read the nearest edge texel. Inline, as InCoverageArea: the
    // bot reads every texel of a mask when it looks for the next spot to brush.
    Rgba8 GetTexel(int x, int y) const
    {
        x = std::clamp(x, 0, width_ - 1);
        y = std::clamp(y, 0, height_ - 1);
        const std::uint8_t* p = pixels_ + (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // Queues the rectangle of texels painted since the last call for upload.
    void ApplyPainted();

    // The counter for this channel and threshold, made on first request (set-up
    // time) and kept for the texture's life; the same request returns the same one.
    // A texture keeps up to kMaxCounters; asking for more is a set-up error.
    static constexpr int kMaxCounters = 8;
    ChannelCoverage& TrackCoverage(PaintChannel channel, float threshold);
    // A full scan of the coverage area: what a counter must read. For checks and tests.
    int CountCovered(PaintChannel channel, float threshold) const;

    // Adds texels (y * width + x) to the coverage area. The first claim replaces the
    // whole-image default. Set-up time: recounts every counter.
    void AddToCoverageArea(const std::vector<std::uint32_t>& texels);
    int areaTexels() const { return areaTexels_; }
    bool InCoverageArea(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) {
            return false;
        }
        return inArea_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] != 0;
    }

    // Moves on with every write that changed a texel, and with Clear.
    std::uint64_t writeGeneration() const { return writeGeneration_; }

private:
    friend class TexelWriter;
    void Recount();
    void Changed(int minX, int minY, int maxX, int maxY)
    {
        changedMinX_ = minX < changedMinX_ ? minX : changedMinX_;
        changedMinY_ = minY < changedMinY_ ? minY : changedMinY_;
        changedMaxX_ = maxX > changedMaxX_ ? maxX : changedMaxX_;
        changedMaxY_ = maxY > changedMaxY_ ? maxY : changedMaxY_;
        ++writeGeneration_;
    }

    int width_;
    int height_;
    Rgba8 unpainted_;
    std::shared_ptr<Texture2D> texture_;
    std::uint8_t* pixels_; // texture_'s pixels, written in place
    std::vector<std::uint8_t> inArea_;
    int areaTexels_ = 0;
    bool areaClaimed_ = false;
    std::vector<std::unique_ptr<ChannelCoverage>> counterStore_;
    std::vector<ChannelCoverage*> counters_;
    std::uint64_t writeGeneration_ = 0;
    int changedMinX_;
    int changedMaxX_;
    int changedMinY_;
    int changedMaxY_;
};

// A texel's place in its texture, as surfaces store it.
struct TexelCoord {
    std::uint16_t x, y;
};

// One brush stamp's writes into a PaintableTexture in a single colour. A run of
// texels is written with everything the loop needs (pixels, area, each counter's
// channel and threshold, the changed rectangle) held in locals, since a byte store
// could otherwise alias any member and force reloads; counts and rectangle go back
// to the texture when the writer ends. Lives on the stack of the stamp that made
// it; the texture must not be written otherwise meanwhile.
class TexelWriter {
public:
    TexelWriter(PaintableTexture& target, Rgba8 color);
    ~TexelWriter();
    TexelWriter(const TexelWriter&) = delete;
    TexelWriter& operator=(const TexelWriter&) = delete;

    // Keeps every texel of a run: the cells a stamp holds whole.
    struct KeepAll {
        bool operator()(std::uint32_t) const { return true; }
    };

    // Writes coords[i] for each i below `count` with keep(i) true; returns how many
    // texels changed colour. Every coordinate must lie on the image.
    template <class Keep>
    [[gnu::always_inline]] int WriteRun(const TexelCoord* coords, std::uint32_t count, Keep keep)
    {
        std::uint8_t* const pixels = pixels_;
        const std::uint8_t* const area = inArea_;
        const std::uint32_t width = width_;
        const std::uint32_t color = color_;
        const int counters = counterCount_;
        int delta[PaintableTexture::kMaxCounters] = {};
        int minX = minX_, minY = minY_, maxX = maxX_, maxY = maxY_;
        int changed = 0;
        for (std::uint32_t i = 0; i < count; ++i) {
            if (!keep(i)) {
                continue;
            }
            const TexelCoord t = coords[i];
            const std::uint32_t texel = static_cast<std::uint32_t>(t.y) * width + t.x;
            std::uint8_t* p = pixels + static_cast<size_t>(texel) * 4;
            std::uint32_t old;
            std::memcpy(&old, p, 4);
            if (old == color) {
                continue; // repainting the same colour is the common case under a dragged brush
            }
            if (area[texel] != 0) {
                for (int k = 0; k < counters; ++k) {
                    delta[k] += newCovers_[k] - static_cast<int>(((old >> shift_[k]) & 0xFFu) >= threshold_[k]);
                }
            }
            std::memcpy(p, &color, 4);
            ++changed;
            const int x = t.x, y = t.y;
            minX = x < minX ? x : minX;
            maxX = x > maxX ? x : maxX;
            minY = y < minY ? y : minY;
            maxY = y > maxY ? y : maxY;
        }
        for (int k = 0; k < counters; ++k) {
            delta_[k] += delta[k];
        }
        minX_ = minX, minY_ = minY, maxX_ = maxX, maxY_ = maxY;
        return changed;
    }

    void Write(int x, int y)
    {
        const TexelCoord one{static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)};
        WriteRun(&one, 1, KeepAll{});
    }

private:
    static_assert(std::endian::native == std::endian::little, "texels are read as little-endian words");

    PaintableTexture& target_;
    std::uint8_t* pixels_;
    const std::uint8_t* inArea_;
    std::uint32_t width_;
    std::uint32_t color_; // the four bytes as one word, red lowest
    int counterCount_;
    std::uint32_t shift_[PaintableTexture::kMaxCounters];
    std::uint32_t threshold_[PaintableTexture::kMaxCounters];
    int newCovers_[PaintableTexture::kMaxCounters];
    int delta_[PaintableTexture::kMaxCounters] = {};
    int minX_, minY_, maxX_, maxY_;
};

} // namespace bd
