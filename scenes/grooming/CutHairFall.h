#pragma once
#include "game/GameEvent.h"
#include "platform/engine/Component.h"

namespace bd {

class ParticleSystem;
class RemoveBeard;
class WorkingAreaController;

// Cut hair falling: each piece a tool takes off the seated head sheds a few bits in the
// piece's own colour that fall and settle on the cape under the head. It emits into the
// ParticleSystem on its own object; the working area's builder hooks it to `pieceCut`.
class CutHairFall final : public Component {
public:
    int bitsPerPiece = 4;
    float capeBelowHead = 0.2f; // metres from the head's centre down to the cape

    void Listen(WorkingAreaController& area);
    // Sheds `piece`'s bits where it stood.
    void Shed(const RemoveBeard& piece);

private:
    Subscription listening_;
};

} // namespace bd
