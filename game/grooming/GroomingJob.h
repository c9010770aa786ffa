#pragma once

#include "game/GameEvent.h"

namespace bd {

class RemoveBeard;
struct Style;

// When a grooming counts as done. The shop's tuning table sets them.
struct GroomingRules {
    // The percentage (0..100) from which the job may be completed.
    float completeAt = 90.0f;
    // Losing every protected piece takes this share of 100 points off the score.
    float lostPieceShare = 0.5f;
};

// One customer's grooming at a barber chair, with no screen: the style's pieces counted as
// the tools reach them, the protected ones lost, the face mask's coverage in the chosen
// colour, the whole percentage they make and whether the job may be completed. It raises
// each change; the percentage label, the bar, the Complete button and its sound listen.
// The working area owns one and begins it for each customer it starts on.
class GroomingJob {
public:
    GroomingRules rules;

    // The counters, named as the styles have always named them; the two for protected
    // pieces have crossed names: CountUnRemoveable is how many must stay,
    // totalCountUnRemoveable how many were lost.
    int CountRemoveable = 0;
    float totalCountRemoveable = 0.0f;
    float CountUnRemoveable = 0.0f;
    int totalCountUnRemoveable = 0;

    // The whole percentage, each time it changes (and once when a job begins).
    GameEvent<float> percentageChanged;
    // The percentage reached rules.completeAt: raised once per job.
    GameEvent<> becameCompletable;

    // Starts counting `style` afresh, its pieces from its lists. Null ends counting.
    void Begin(const Style* style);
    void End() { style_ = nullptr; }
    bool active() const { return style_ != nullptr; }

    // A tool reached piece `piece`: towards the style if it must go, as lost if it must
    // stay (both when a careless list names it twice). Pieces of no list are ignored.
    void CountPiece(const RemoveBeard* piece);
    // The face mask: the colour the player holds (-1 none) and the share of the face
    // covered (0..1). Only a face-mask style reads them.
    void SetMask(int chosenColour, float coverage);

    // 0..100 in whole numbers. A face-mask style scores its coverage in the wanted colour
    // (0 in any other); the others their pieces, minus the penalty for protected ones lost.
    float percentage() const { return percentage_; }
    bool completable() const { return completable_; }

    // A raw percentage as shown: halves to the even whole number, 0 for nothing,
    // negatives and not-a-number.
    static float RoundedPercentage(float raw);

private:
    float Score() const;
    void Refresh();

    const Style* style_ = nullptr;
    int maskColour_ = -1;
    float maskCoverage_ = 0.0f;
    float percentage_ = 0.0f;
    bool completable_ = false;
};

} // namespace bd
