#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/Mesh.h"

namespace bd {

// A room that hides the world outside it: `inside` is the room's box in its object's space,
// closed by opaque walls, floor and ceiling except at its openings (windows, doorways), each
// a box in the same space that spans its hole in the wall. A camera whose view starts inside
// the room sees what lies wholly outside the box only through an opening, so culling tests
// such things against the view narrowed to each opening (ViewCulling). The scene's builder
// places one per room; the render layer reads the enabled ones from the RenderRegistry.
class RenderZone final : public Component {
public:
    static constexpr int kMaxOpenings = 8;

    ~RenderZone() override;

    Bounds inside;

    // False (with a log line) once the room has kMaxOpenings: merge neighbouring holes.
    bool AddOpening(const Bounds& opening);
    const std::vector<Bounds>& openings() const { return openings_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Bounds> openings_;
};

} // namespace bd
