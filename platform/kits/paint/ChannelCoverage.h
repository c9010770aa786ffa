#pragma once
#include <cstdint>

#include "platform/kits/paint/PaintColor.h"

namespace bd {

// How much of a paintable texture's area is covered in one channel: a texel counts
// when that channel is at least the threshold. The PaintableTexture that owns it
// updates the count on every texel it writes, so a read is one division. Fill
// drivers and the game's completion checks read it.
class ChannelCoverage {
public:
    ChannelCoverage(PaintChannel channel, float threshold)
        : channel_(channel), channelIndex_(static_cast<int>(channel)), threshold_(ThresholdByte(threshold))
    {
    }

    PaintChannel channel() const { return channel_; }
    std::uint8_t thresholdByte() const { return threshold_; }
    bool Covers(const std::uint8_t* rgba) const { return rgba[channelIndex_] >= threshold_; }

    int coveredTexels() const { return covered_; }
    int areaTexels() const { return area_; }
    // Covered share of the area, 0..1; 0 while the area is empty.
    float ratio() const { return area_ > 0 ? static_cast<float>(covered_) / static_cast<float>(area_) : 0.0f; }

private:
    friend class PaintableTexture;
    friend class TexelWriter;

    PaintChannel channel_;
    int channelIndex_;
    std::uint8_t threshold_;
    int covered_ = 0;
    int area_ = 0;
};

} // namespace bd
