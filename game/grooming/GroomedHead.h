#pragma once
#include <vector>

#include "platform/engine/Component.h"

namespace bd {

class Renderer;

// The groomable pieces of one head, by piece group (hair, beard, moustache, foam), and
// its face mask. Every chair model, the reference model and every walking customer
// carries one; the head builder of the scene fills it. When the work ends the walking
// customer takes the chair's look (AICharacterControl::SetAfterDone), so each piece the
// player cut, painted or never touched shows the same on the customer at the register.
class GroomedHead : public Component {
public:
    std::vector<std::vector<Renderer*>> groups; // pieces by group index
    Renderer* mask = nullptr;

    // This head shows what `worked` shows now: each piece drawn or cut, in its material,
    // and the mask with a copy of its paint (the chair clears its own for the next customer).
    void TakeLookOf(const GroomedHead& worked);
};

} // namespace bd
