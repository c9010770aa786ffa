#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "game/GameEvent.h"
#include "platform/engine/Component.h"
#include "platform/kits/paint/PaintableTexture.h"
#include "platform/kits/paint/SurfaceTexelMap.h"
#include "platform/math/Vector2.h"

namespace bd {

class Mesh;
class RemoveBeard;
class WorkingAreaController;

// The lather on a chair's head for a shave: a soft white layer laid over the beard and
// moustache pieces, with a paint mask the razor wipes clear along its strokes (RazorWipe)
// and that clears over every piece a tool cuts, so the player sees where the razor has
// been and the beard under the foam goes with it. Each time it is switched on (a shave
// customer sits down) the lather is laid on afresh. AddShavingFoam builds it from the
// head's shell and pieces; the shave style shows it with its "before" look.
class ShavingFoam final : public Component {
public:
    // Clears the lather within `radius` of the world point `center`; how many texels went.
    int Wipe(Vector3 center, float radius);
    // Clears a stroke from `from` to `to`, stamped often enough to leave no gaps.
    int WipeAlong(Vector3 from, Vector3 to, float radius);
    // Lays the lather on again, whole.
    void Lather();
    // The share of the skin within `radius` of the world point `center` that still wears
    // lather (0..1; 0 where the lather never reached).
    float CoverNear(Vector3 center, float radius) const;
    // The share of the whole lather left.
    float Left() const;

    // The head's pieces a tool cuts take their lather with them.
    void Listen(WorkingAreaController& area);
    // Lather on show, in the order it was switched on.
    static const std::vector<ShavingFoam*>& shown() { return shown_; }

    // Set up by AddShavingFoam: the skin-level copy of the lather's mesh the mask is mapped
    // on (in this object's space), the mask, and the lather as laid on at each skin point
    // (given with its place on the mask, 0..1).
    void Setup(std::shared_ptr<Mesh> skin, std::shared_ptr<PaintableTexture> mask,
               const std::function<Rgba8(Vector3, Vector2)>& latherAt);

    ~ShavingFoam() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Mesh> skin_;
    std::shared_ptr<PaintableTexture> mask_;
    std::vector<std::uint8_t> fresh_;
    SurfaceTexelMap map_;
    StampMemory lastStamp_;
    int freshTexels_ = 0;
    Subscription listening_;

    static inline std::vector<ShavingFoam*> shown_;
};

struct GroomHead;
class Scene;

// The lather for `head` (a chair's), hidden until a shave shows it.
ShavingFoam& AddShavingFoam(Scene& scene, const GroomHead& head);

} // namespace bd
