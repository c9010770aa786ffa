#pragma once
#include <memory>

#include "platform/engine/Component.h"
#include "platform/kits/paint/PaintColor.h"

namespace bd {

class ChannelCoverage;
class Image;
class PaintableTexture;

// Shows how much of a paintable texture is covered as an Image's fill amount: each
// frame it writes the coverage ratio of `channel` at `threshold` (or 1 minus it when
// `inverse`), clamped to 0..1. While `isAllowed` is false it writes nothing and the
// fill keeps its last value (the game freezes it while the wrong colour is chosen).
// The image is the one on this object unless `image` is set; without either it says
// so once and does nothing.
class CoverageFillDriver final : public Component {
public:
    PaintChannel channel = PaintChannel::Alpha;
    float threshold = 0.5f;
    bool inverse = false;
    bool isAllowed = true;
    Image* image = nullptr;

    // The texture measured; null measures nothing and leaves the fill alone.
    void SetTarget(std::shared_ptr<PaintableTexture> texture);
    PaintableTexture* target() const { return target_.get(); }
    // What the fill would show now (0 without a target).
    float MeasuredFill();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    ChannelCoverage* Counter();

    std::shared_ptr<PaintableTexture> target_;
    ChannelCoverage* counter_ = nullptr;
};

} // namespace bd
