#pragma once
#include <memory>
#include <vector>

#include "game/GameEvent.h"
#include "platform/engine/Component.h"

namespace bd {

class Material;
class RemoveBeard;
class WorkingAreaController;

// Fresh paint shows wet: each stroke of a paint makes that paint glossy, and it dries back
// to its own finish over `drySeconds` after the last stroke. The pieces keep wearing the
// paint itself, so what counts a piece as painted and the look a customer takes away see
// no difference. The working area's builder hooks it to `piecePainted` once the paints are made.
class WetPaint final : public Component {
public:
    float drySeconds = 4.0f;
    float wetGlossiness = 0.95f;

    void Listen(WorkingAreaController& area);
    void Wet(const RemoveBeard& piece);
    void Update() override;

private:
    struct Paint {
        std::shared_ptr<Material> material;
        float dryGlossiness = 0.0f;
        float wetFor = 0.0f; // seconds until dry
    };

    std::vector<Paint> paints_;
    Subscription listening_;
};

} // namespace bd
