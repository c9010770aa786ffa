#pragma once
#include "platform/engine/Component.h"

namespace bd {

class GameplayController;
class Text;

// The HUD's progress beside GOAL: today's served customers over the goal ("1 / 2"), and
// the goal itself, which becomes the quota when the tutorial is skipped. A view of the
// day controller's counts: it writes only when they change, into texts of fixed room, so
// a still frame costs two comparisons and allocates nothing. Placed by the HUD's builder.
class ServedProgress final : public Component {
public:
    GameplayController* day = nullptr;
    Text* goalText = nullptr;
    Text* servedText = nullptr;

    void LateUpdate() override;

private:
    int served_ = -1;
    int goal_ = -1;
};

} // namespace bd
