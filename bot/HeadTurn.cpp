#include "bot/HeadTurn.h"

#include <cmath>
#include <limits>

#include "platform/engine/Transform.h"
#include "platform/math/Mathf.h"

namespace bd {
namespace {

// A turn is over this near, or when the pitch has stopped following for more frames
// than a finger put back takes (the orbit holds it at its limit), or after this long.
constexpr float kTurnedEnough = 4.0f;
constexpr int kPitchHeldFrames = 6;
constexpr double kLongestTurn = 3.0;
// How high (degrees looking down) the view goes to pass over the head.
constexpr float kOverTheTopPitch = 65.0f;

// The orbit's yaw and pitch (degrees) of a camera looking along `look`: the orbit sets
// its camera at centre + rotation(pitch, yaw) * back, looking along +z turned by them.
Vector2 AnglesLookingAlong(Vector3 look)
{
    const float across = std::sqrt(look.x * look.x + look.z * look.z);
    return {std::atan2(look.x, look.z) * Mathf::Rad2Deg, std::atan2(-look.y, across) * Mathf::Rad2Deg};
}

} // namespace

void HeadTurn::Start(Vector3 point, Vector2 beyond, double now)
{
    active_ = true;
    point_ = point;
    beyond_ = beyond;
    since_ = now;
    lastPitch_ = std::numeric_limits<float>::quiet_NaN();
    pitchHeldFor_ = 0;
    lastYaw_ = std::numeric_limits<float>::quiet_NaN();
    yawHeldFor_ = 0;
    overTheTop_ = false;
}

std::optional<Vector2> HeadTurn::Drag(const Transform& camera, Vector3 headCentre, double now)
{
    if (!active_) {
        return std::nullopt;
    }
    const Vector2 looking = AnglesLookingAlong(camera.forward());
    const Vector2 wanted = AnglesLookingAlong(headCentre - point_) + Vector2{beyond_.x, -beyond_.y};
    // Dragging right turns the yaw up; dragging up turns the pitch down.
    Vector2 drag{Mathf::DeltaAngle(looking.x, wanted.x), looking.y - wanted.y};
    pitchHeldFor_ = std::abs(looking.y - lastPitch_) < 0.01f ? pitchHeldFor_ + 1 : 0;
    yawHeldFor_ = std::abs(Mathf::DeltaAngle(lastYaw_, looking.x)) < 0.01f ? yawHeldFor_ + 1 : 0;
    lastPitch_ = looking.y;
    lastYaw_ = looking.x;
    // The view stopped turning round (at eye height it keeps off the chair's back): it
    // goes up over the head and round from there.
    if (yawHeldFor_ >= kPitchHeldFrames && std::abs(drag.x) >= kTurnedEnough) {
        overTheTop_ = true;
    }
    if (overTheTop_ && std::abs(drag.x) >= kTurnedEnough) {
        drag.y = looking.y - kOverTheTopPitch;
        pitchHeldFor_ = 0;
    }
    const bool near = std::abs(drag.x) < kTurnedEnough && (std::abs(drag.y) < kTurnedEnough || pitchHeldFor_ >= kPitchHeldFrames);
    if (near || now - since_ > (overTheTop_ ? 2.0 * kLongestTurn : kLongestTurn)) {
        active_ = false;
        return std::nullopt;
    }
    return drag;
}

} // namespace bd
