#pragma once
#include <optional>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace bd {

class Transform;

// Turning the close-up view round a head until it looks straight at a point on it, as
// a player drags the view round: which way and how far to drag next, and when the turn
// is over (near enough, the view held at the limit of its pitch, or taking too long). A
// turn the view stops following at eye height goes up and round over the head.
// It only reads where the view's camera is. Used by AutoPlayer and MaskPainting.
class HeadTurn {
public:
    // Turn towards `point`, then this many degrees further round (x) and up (y).
    void Start(Vector3 point, Vector2 beyond, double now);
    void Stop() { active_ = false; }
    bool active() const { return active_; }
    // The drag still to make, in degrees' worth of it (x to the right, y up), or nothing
    // once the turn is over (which stops it).
    std::optional<Vector2> Drag(const Transform& camera, Vector3 headCentre, double now);

private:
    bool active_ = false;
    Vector3 point_{};
    Vector2 beyond_{};
    double since_ = 0.0;
    float lastPitch_ = 0.0f;
    int pitchHeldFor_ = 0; // frames the pitch has not moved
    float lastYaw_ = 0.0f;
    int yawHeldFor_ = 0;     // frames the yaw has not moved
    bool overTheTop_ = false; // going round over the head, the way round at eye height being shut
};

} // namespace bd
