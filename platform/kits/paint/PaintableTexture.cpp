/*
 * Stores paint directly in the texture's pixels and keeps coverage counts in step with it. Single
 * writes and stamps go through a TexelWriter, which gathers count changes and a changed rectangle
 * and hands both back when it is destroyed. ApplyPainted then passes that rectangle to the
 * texture. Clearing, adding a counter and claiming area work over the whole image instead.
 */
#include "platform/kits/paint/PaintableTexture.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <string>

#include "platform/engine/Log.h"

namespace bd {

PaintableTexture::PaintableTexture(int width, int height, Color unpainted)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), unpainted_(Rgba8::From(unpainted))
{
    // The upper limit matches TexelCoord, which holds each coordinate in 16 bits.
    assert(width > 0 && height > 0 && width <= 65535 && height <= 65535 &&
           "PaintableTexture: give a size from 1 x 1 to 65535 x 65535");
    texture_ = std::make_shared<Texture2D>(width_, height_, unpainted_.ToColor());
    pixels_ = texture_->MutablePixels();
    const size_t texels = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    inArea_.assign(texels, 1);
    areaTexels_ = static_cast<int>(texels);
    // An empty rectangle: any real texel is below the minimums and above the maximums, and a
    // maximum of -1 means nothing is waiting.
    changedMinX_ = INT_MAX, changedMinY_ = INT_MAX, changedMaxX_ = -1, changedMaxY_ = -1;
    Clear();
}

void PaintableTexture::Clear()
{
    const size_t texels = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    for (size_t i = 0; i < texels; ++i) {
        std::uint8_t* p = pixels_ + i * 4;
        p[0] = unpainted_.r, p[1] = unpainted_.g, p[2] = unpainted_.b, p[3] = unpainted_.a;
    }
    const std::uint8_t rgba[4] = {unpainted_.r, unpainted_.g, unpainted_.b, unpainted_.a};
    for (ChannelCoverage* counter : counters_) {
        // Every texel now holds one colour, so a counter covers the whole area or none of it and
        // no scan is needed.
        counter->covered_ = counter->Covers(rgba) ? areaTexels_ : 0;
    }
    changedMinX_ = INT_MAX, changedMinY_ = INT_MAX, changedMaxX_ = -1, changedMaxY_ = -1;
    ++writeGeneration_;
    texture_->Apply();
}

void PaintableTexture::PaintTexel(int x, int y, Rgba8 color)
{
    // The writer does not check bounds, and its 16-bit coordinates would turn -1 into 65535.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    TexelWriter writer(*this, color);
    writer.Write(x, y);
}

// Packs the colour into one word so a texel is compared and stored in one step: red 255 with alpha
// 128 becomes 0x800000FF. Counter settings are copied here, so a counter added during the writer's
// life would miss its writes.
TexelWriter::TexelWriter(PaintableTexture& target, Rgba8 color)
    : target_(target), pixels_(target.pixels_), inArea_(target.inArea_.data()),
      width_(static_cast<std::uint32_t>(target.width_)),
      color_(static_cast<std::uint32_t>(color.r) | static_cast<std::uint32_t>(color.g) << 8 |
             static_cast<std::uint32_t>(color.b) << 16 | static_cast<std::uint32_t>(color.a) << 24),
      counterCount_(static_cast<int>(target.counters_.size())), minX_(INT_MAX), minY_(INT_MAX), maxX_(-1), maxY_(-1)
{
    const std::uint8_t bytes[4] = {color.r, color.g, color.b, color.a};
    for (int i = 0; i < counterCount_; ++i) {
        const ChannelCoverage& counter = *target.counters_[static_cast<size_t>(i)];
        shift_[i] = 8u * static_cast<std::uint32_t>(counter.channel());
        threshold_[i] = counter.thresholdByte();
        // WriteRun adds this minus the old texel's coverage. With a threshold of 128, alpha going
        // from 0 to 255 adds 1, from 200 to 255 adds 0, and from 255 to 0 takes 1 away.
        newCovers_[i] = static_cast<int>(counter.Covers(bytes));
    }
}

TexelWriter::~TexelWriter()
{
    for (int i = 0; i < counterCount_; ++i) {
        target_.counters_[static_cast<size_t>(i)]->covered_ += delta_[i];
    }
    // Still -1 when every texel already had the colour; the rectangle and write generation then
    // stay as they were.
    if (maxX_ >= 0) {
        target_.Changed(minX_, minY_, maxX_, maxY_);
    }
}


void PaintableTexture::ApplyPainted()
{
    if (changedMaxX_ < 0) {
        return;
    }
    // Both bounds are inclusive, hence the + 1: columns 10 to 14 are 5 wide.
    texture_->ApplyRegion({changedMinX_, changedMinY_, changedMaxX_ - changedMinX_ + 1, changedMaxY_ - changedMinY_ + 1});
    changedMinX_ = INT_MAX, changedMinY_ = INT_MAX, changedMaxX_ = -1, changedMaxY_ = -1;
}

ChannelCoverage& PaintableTexture::TrackCoverage(PaintChannel channel, float threshold)
{
    // Thresholds are matched as bytes, so 0.501 and 0.502, both 128, share a counter.
    const std::uint8_t byte = ThresholdByte(threshold);
    for (ChannelCoverage* counter : counters_) {
        if (counter->channel() == channel && counter->thresholdByte() == byte) {
            return *counter;
        }
    }
    if (counters_.size() >= static_cast<size_t>(kMaxCounters)) {
        // Set-up misuse: keep the game running on a counter nobody updates, and say so.
        Debug::LogError("PaintableTexture: more than " + std::to_string(kMaxCounters) +
                        " coverage counters asked for; share one per channel and threshold");
        assert(false && "PaintableTexture: too many coverage counters; share one per channel and threshold");
        // Kept out of counters_, because TexelWriter's arrays have room for kMaxCounters entries
        // only. Its area stays 0, so its ratio reads 0.
        counterStore_.push_back(std::make_unique<ChannelCoverage>(channel, threshold));
        return *counterStore_.back();
    }
    counterStore_.push_back(std::make_unique<ChannelCoverage>(channel, threshold));
    // The store holds pointers, so the counter stays at its address when the vector grows and
    // references handed out earlier remain valid.
    ChannelCoverage* made = counterStore_.back().get();
    counters_.push_back(made);
    made->area_ = areaTexels_;
    // The texture may already carry paint, so the count starts from a scan.
    made->covered_ = CountCovered(channel, threshold);
    return *made;
}

int PaintableTexture::CountCovered(PaintChannel channel, float threshold) const
{
    const ChannelCoverage probe(channel, threshold);
    const size_t texels = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    int covered = 0;
    for (size_t i = 0; i < texels; ++i) {
        covered += static_cast<int>(inArea_[i] != 0 && probe.Covers(pixels_ + i * 4));
    }
    return covered;
}

void PaintableTexture::AddToCoverageArea(const std::vector<std::uint32_t>& texels)
{
    if (!areaClaimed_) {
        std::fill(inArea_.begin(), inArea_.end(), std::uint8_t{0});
        areaTexels_ = 0;
        areaClaimed_ = true;
    }
    for (std::uint32_t texel : texels) {
        // A texel shared by several surfaces, or listed twice, counts once; indices past the image
        // are skipped.
        if (texel < inArea_.size() && inArea_[texel] == 0) {
            inArea_[texel] = 1;
            ++areaTexels_;
        }
    }
    Recount();
}


// Rebuilds the counts from the pixels, since texels that just joined the area may already be
// painted.
void PaintableTexture::Recount()
{
    for (ChannelCoverage* counter : counters_) {
        counter->area_ = areaTexels_;
        counter->covered_ = 0;
    }
    const size_t texels = inArea_.size();
    for (size_t i = 0; i < texels; ++i) {
        if (inArea_[i] != 0) {
            for (ChannelCoverage* counter : counters_) {
                counter->covered_ += static_cast<int>(counter->Covers(pixels_ + i * 4));
            }
        }
    }
}

} // namespace bd
