#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace bd {

class GameplayController;

// The end-of-day screen without playing a day, for screenshots and the designers' look:
// once the day has started it closes the objective and pays the day's quota of made-up
// customers the way the register does (updateCashValue, then CheckEndDay), so the last
// payment ends the day. Then it puts the stored cash, day and tutorial flag back, so a
// look at the screen costs the player no progress. Only the preview scene carries it.
class DayEndPreview final : public Component {
public:
    GameplayController* day = nullptr;

    void Start() override;

private:
    Routine PlayTheDay();
};

} // namespace bd
