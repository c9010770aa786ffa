/*
 * Copies a texture's coverage ratio into an Image each frame. SetTarget supplies the texture,
 * Counter finds and caches the matching coverage counter, and MeasuredFill turns its ratio into
 * the value Update writes.
 */
#include "platform/kits/paint/CoverageFillDriver.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/kits/paint/PaintableTexture.h"
#include "platform/ui/Image.h"

namespace bd {

void CoverageFillDriver::SetTarget(std::shared_ptr<PaintableTexture> texture)
{
    target_ = std::move(texture);
    // The cached counter belongs to the previous texture and may have been destroyed with it, so
    // it must be looked up again.
    counter_ = nullptr;
}

ChannelCoverage* CoverageFillDriver::Counter()
{
    if (!target_) {
        return nullptr;
    }
    // Re-resolved only when a designer changed the channel or threshold.
    if (counter_ == nullptr || counter_->channel() != channel || counter_->thresholdByte() != ThresholdByte(threshold)) {
        // Keeping the raw pointer works because the texture holds its counters for its whole life
        // and target_ keeps the texture alive.
        counter_ = &target_->TrackCoverage(channel, threshold);
    }
    return counter_;
}

float CoverageFillDriver::MeasuredFill()
{
    const ChannelCoverage* counter = Counter();
    if (counter == nullptr) {
        return 0.0f;
    }
    const float ratio = counter->ratio();
    // A ratio of 0.3 shows as 0.7 when inverse; an empty coverage area has ratio 0 and so shows as
    // full.
    return std::clamp(inverse ? 1.0f - ratio : ratio, 0.0f, 1.0f);
}

void CoverageFillDriver::Awake()
{
    if (image == nullptr) {
        image = GetComponent<Image>();
    }
}

void CoverageFillDriver::Start()
{
    Awake(); // an Image added after this component is found here
    if (image == nullptr) {
        Debug::LogError("CoverageFillDriver on '" + gameObject().name() +
                        "' has no Image to fill: add an Image to the object or set `image`");
    }
}

void CoverageFillDriver::Update()
{
    if (!isAllowed || image == nullptr || !target_) {
        return;
    }
    image->setFillAmount(MeasuredFill());
}

} // namespace bd
