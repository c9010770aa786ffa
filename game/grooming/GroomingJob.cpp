/*
 * Keeps the running score of one job: Begin resets it, CountPiece and SetMask feed it, and both go
 * through Refresh, which recomputes the score and raises the events.
 */
#include "game/grooming/GroomingJob.h"

#include <algorithm>
#include <cmath>

#include "game/customers/Style.h"

namespace bd {

void GroomingJob::Begin(const Style* style)
{
    style_ = style;
    CountRemoveable = 0;
    totalCountUnRemoveable = 0;
    CountUnRemoveable = style != nullptr ? static_cast<float>(style->UnRemoveable.size()) : 0.0f;
    totalCountRemoveable = style != nullptr ? static_cast<float>(style->Removeable.size()) : 0.0f;
    maskColour_ = -1;
    maskCoverage_ = 0.0f;
    completable_ = false;
    percentage_ = Score();
    // Raised even when the value is unchanged, so listeners drop what the last job showed.
    percentageChanged.Raise(percentage_);
}

// Nothing here remembers which pieces were counted; RemoveBeard's isChecked keeps a piece from
// coming in twice.
void GroomingJob::CountPiece(const RemoveBeard* piece)
{
    if (style_ == nullptr) {
        return;
    }
    const auto& go = style_->Removeable;
    const auto& stay = style_->UnRemoveable;
    if (std::find(go.begin(), go.end(), piece) != go.end()) {
        ++CountRemoveable;
    }
    if (std::find(stay.begin(), stay.end(), piece) != stay.end()) {
        ++totalCountUnRemoveable;
    }
    Refresh();
}

void GroomingJob::SetMask(int chosenColour, float coverage)
{
    maskColour_ = chosenColour;
    maskCoverage_ = coverage;
    if (style_ != nullptr && style_->isFaceMask) {
        Refresh();
    }
}

float GroomingJob::Score() const
{
    if (style_ == nullptr) {
        return 0.0f;
    }
    if (style_->isFaceMask) {
        return style_->faceMaskRequired != maskColour_ ? 0.0f : RoundedPercentage(maskCoverage_ * 100.0f);
    }
    const float penalty = style_->UnRemoveable.empty() ? 0.0f
                                                      : static_cast<float>(totalCountUnRemoveable) / CountUnRemoveable *
                                                            100.0f * rules.lostPieceShare;
    // With 18 of 20 pieces gone and 1 of 10 protected ones lost at a share of 0.5, this is 90 - 5
    // = 85. An empty Removeable list gives 0 / 0, which RoundedPercentage turns into 0.
    return RoundedPercentage(static_cast<float>(CountRemoveable) / totalCountRemoveable * 100.0f - penalty);
}

void GroomingJob::Refresh()
{
    const float now = Score();
    if (now != percentage_) {
        percentage_ = now;
        percentageChanged.Raise(percentage_);
    }
    // completable_ stays set for the rest of the job, even if a protected piece lost later pulls
    // the score back under the limit. The test uses the rounded score, so a raw 89.5 already
    // counts as 90.
    if (percentage_ >= rules.completeAt && !completable_) {
        completable_ = true;
        becameCompletable.Raise();
    }
}

float GroomingJob::RoundedPercentage(float raw)
{
    // nearbyint rounds halves to even in the default rounding mode; NaN fails the test.
    return raw > 0.0f ? std::nearbyint(raw) : 0.0f;
}

} // namespace bd
