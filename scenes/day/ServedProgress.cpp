/*
 * Compares the controller's counts with the last ones written and rewrites the HUD texts only on a
 * change.
 */
#include "scenes/day/ServedProgress.h"

#include <algorithm>
#include <cstdio>

#include "game/day/GameplayController.h"
#include "platform/ui/Text.h"

namespace bd {

void ServedProgress::LateUpdate()
{
    if (day == nullptr) {
        return;
    }
    const int goal = day->shownGoal();
    const int served = std::clamp(day->customerCount, 0, goal);
    if (served == served_ && goal == goal_) {
        return;
    }
    char line[32];
    // Tested before goal_ is updated below, or a new goal would never reach its text.
    if (goal != goal_ && goalText != nullptr) {
        std::snprintf(line, sizeof line, "%d", goal);
        goalText->text.assign(line);
    }
    served_ = served;
    goal_ = goal;
    if (servedText != nullptr) {
        std::snprintf(line, sizeof line, "%d / %d", served, goal);
        servedText->text.assign(line);
    }
}

} // namespace bd
