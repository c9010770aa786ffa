/*
 * Finds the next move for brushing a mask: where the finger goes, or how far to drag the view
 * round the head. Each call of Next first settles the current target, then carries on a turn under
 * way, and picks a new spot only when neither is left. Pick compares the mask's texels with the
 * brush colour, tries the nearest few that face the view with rays, and starts a turn when none
 * faces it on screen. The marks in passedOver_ tie the calls together: a spot that failed is
 * skipped until a turn ends or nothing unmarked is left.
 */
#include "bot/MaskPainting.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/engine/Transform.h"
#include "platform/kits/paint/PaintableSurface.h"
#include "platform/kits/paint/PaintableTexture.h"
#include "platform/math/Matrix4x4.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"

namespace bd {
namespace {

// A spot faces the view when the way out of the head there is within about 70 degrees
// of the way to the camera; the ray through it must then meet the head this near it
// for the brush, landing there, to cover it.
constexpr float kFacing = 0.35f;
constexpr float kLandsNear = 0.02f;
// The nearest few spots of a look are tried with a ray, nearest first.
constexpr int kTriedPerLook = 4;
// A spot the brush has not covered in this long is left out until the head turns.
constexpr double kGiveUpOnSpot = 2.5;

static_assert(sizeof(Rgba8) == 4, "a texel is read as one word");

// The paint's image and the brush colour as the words NeedsPaint compares.
const std::uint8_t* ImageOf(const MaskPainting::View& view) { return view.mask->paintTexture()->texture()->pixels().data(); }
// The bytes are copied in memory order, as NeedsPaint copies them from the image, so the two words
// compare equal on any byte order.
std::uint32_t WordOf(Rgba8 color)
{
    std::uint32_t word;
    std::memcpy(&word, &color, sizeof word);
    return word;
}

} // namespace

void MaskPainting::Reset()
{
    std::fill(passedOver_.begin(), passedOver_.end(), std::uint8_t{0});
    target_ = -1;
    turn_.Stop();
    left_ = 0;
    bakedFor_ = nullptr; // the next customer's mask may sit where this one did
}

void MaskPainting::Bake(const View& view)
{
    const PaintableTexture* paint = view.mask->paintTexture();
    const SurfaceTexelMap& map = view.mask->texelMap();
    // Next calls this every frame, so the table is rebuilt only when the paint, the texel count or
    // the area's size differs.
    if (bakedFor_ == paint && bakedTexels_ == map.texelCount() && bakedArea_ == paint->areaTexels()) {
        return;
    }
    bakedFor_ = paint;
    bakedTexels_ = map.texelCount();
    bakedArea_ = paint->areaTexels();
    imageIndex_.assign(static_cast<std::size_t>(bakedTexels_), kOffArea);
    const auto width = static_cast<std::uint32_t>(paint->width());
    for (int i = 0; i < bakedTexels_; ++i) {
        const TexelCoord at = map.texelAt(i);
        if (paint->InCoverageArea(at.x, at.y)) {
            // With a width of 256, a texel at (3, 2) gets 2 * 256 + 3 = 515, which NeedsPaint
            // reads at byte 2060.
            imageIndex_[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(at.y) * width + at.x;
        }
    }
}

// The match is exact over all four bytes, alpha included: a texel one step off the brush colour
// still counts as unpainted.
bool MaskPainting::NeedsPaint(const std::uint8_t* image, std::uint32_t brush, int texel) const
{
    const std::uint32_t at = imageIndex_[static_cast<std::size_t>(texel)];
    if (at == kOffArea) {
        return false;
    }
    std::uint32_t word;
    std::memcpy(&word, image + static_cast<std::size_t>(at) * 4, sizeof word);
    return word != brush;
}

Vector3 MaskPainting::PointOf(const View& view, int texel) const
{
    return view.mask->transform().TransformPoint(view.mask->texelMap().pointAt(texel));
}

// The ray must meet the head itself, and close to the texel: where another part of the head lies
// in front, the hit is on the right collider but too far from the point.
bool MaskPainting::Reachable(const View& view, int texel, Vector2 screen) const
{
    RaycastHit hit;
    return Physics::Raycast(view.camera->ScreenPointToRay({screen.x, screen.y, 0.0f}), hit,
                            view.reach, view.headLayers) &&
           hit.collider == view.head && Vector3::Distance(hit.point, PointOf(view, texel)) < kLandsNear;
}

MaskPainting::Move MaskPainting::Next(const View& view, double now)
{
    if (view.mask == nullptr || view.mask->paintTexture() == nullptr || view.camera == nullptr || view.head == nullptr) {
        return {};
    }
    const int texels = view.mask->texelMap().texelCount();
    // Marks and target are texel indices, so they mean nothing for a mask with another count; they
    // go before the target is used as an index below.
    if (static_cast<int>(passedOver_.size()) != texels) {
        passedOver_.assign(static_cast<std::size_t>(texels), 0);
        target_ = -1;
        turn_.Stop();
    }
    Bake(view);
    const std::uint8_t* image = ImageOf(view);
    const std::uint32_t brush = WordOf(view.brush);
    // A target is kept until it is painted or its time runs out, so the brush does not hop between
    // spots. Only one that ran out of time is marked as passed over.
    if (target_ >= 0 && (!NeedsPaint(image, brush, target_) || now - targetSince_ > kGiveUpOnSpot)) {
        if (NeedsPaint(image, brush, target_)) {
            passedOver_[static_cast<std::size_t>(target_)] = 1;
        }
        target_ = -1;
    }
    // Nothing is brushed during a turn. When Drag returns nothing the turn has ended, and a new
    // spot is picked in this same call.
    if (turn_.active()) {
        if (const std::optional<Vector2> drag = turn_.Drag(view.camera->transform(), view.head->transform().position(), now)) {
            return {std::nullopt, drag};
        }
        // The view is another now: what was out of reach may not be.
        std::fill(passedOver_.begin(), passedOver_.end(), std::uint8_t{0});
    }
    if (target_ < 0) {
        Pick(view, now);
    }
    if (target_ >= 0) {
        // The brush lands at finger plus shift, so the shift is taken off: a spot at (500, 800)
        // with a shift of (0, 120) sends the finger to (500, 680).
        return {targetOnScreen_ - view.fingerShift, std::nullopt};
    }
    // This is also the answer in the frame when Pick starts a turn or its rays all fail; the next
    // call goes on from there.
    return {};
}

void MaskPainting::Pick(const View& view, double now)
{
    const SurfaceTexelMap& map = view.mask->texelMap();
    const Matrix4x4 toWorld = view.mask->transform().localToWorldMatrix();
    const Matrix4x4 toClip = view.camera->projectionMatrix() * view.camera->worldToCameraMatrix();
    const Vector3 eye = view.camera->transform().position();
    const Vector3 centre = view.head->transform().position();
    const float width = static_cast<float>(view.camera->pixelWidth());
    const float height = static_cast<float>(view.camera->pixelHeight());
    const std::uint8_t* image = ImageOf(view);
    const std::uint32_t brush = WordOf(view.brush);

    struct Spot {
        int texel = -1;
        float distance = std::numeric_limits<float>::infinity();
        Vector2 screen{};
    };
    // Kept sorted by distance, with empty slots at infinity and therefore last.
    std::array<Spot, kTriedPerLook> nearest{};
    int leastAway = -1;
    float leastAwayFacing = -std::numeric_limits<float>::infinity();
    left_ = 0;
    for (int i = 0; i < map.texelCount(); ++i) {
        if (!NeedsPaint(image, brush, i)) {
            continue;
        }
        // Counted before the passed-over check, so left_ includes spots out of reach.
        ++left_;
        if (passedOver_[static_cast<std::size_t>(i)] != 0) {
            continue;
        }
        const Vector3 point = toWorld.MultiplyPoint3x4(map.pointAt(i));
        const Vector3 out = point - centre;
        const Vector3 toEye = eye - point;
        // The cosine between the way out of the head and the way to the camera: 1 straight on, 0
        // edge on, negative behind. The floor avoids dividing by zero.
        const float facing = Vector3::Dot(out, toEye) / std::max(out.magnitude() * toEye.magnitude(), 1e-6f);
        const Vector4 clip = toClip * Vector4{point.x, point.y, point.z, 1.0f};
        // Clip space to pixels: x / w = 0.5 on a 1000 wide view gives 750. The division holds only
        // for points in front of the camera.
        const Vector2 screen =
            clip.w > 1e-6f ? Vector2{(clip.x / clip.w + 1.0f) * 0.5f * width, (clip.y / clip.w + 1.0f) * 0.5f * height}
                           : Vector2{-1.0f, -1.0f};
        const Vector2 finger = screen - view.fingerShift;
        // The finger has to fit on the screen, not just the spot: a spot at y = 50 with a shift of
        // 120 would need the finger at -70.
        const bool onScreen = finger.x >= 0.0f && finger.x <= width && finger.y >= 0.0f && finger.y <= height;
        if (facing < kFacing || !onScreen) {
            if (facing > leastAwayFacing) {
                leastAwayFacing = facing;
                leastAway = i;
            }
            continue;
        }
        const float distance = Vector2::Distance(screen, view.brushAim);
        // A nearer spot replaces the farthest kept: with 10, 20, 30 and 40 held, 25 drops the 40.
        if (distance < nearest.back().distance) {
            nearest.back() = {i, distance, screen};
            std::sort(nearest.begin(), nearest.end(), [](const Spot& a, const Spot& b) { return a.distance < b.distance; });
        }
    }
    for (const Spot& spot : nearest) {
        if (spot.texel < 0) {
            break;
        }
        if (Reachable(view, spot.texel, spot.screen)) {
            target_ = spot.texel;
            targetOnScreen_ = spot.screen;
            targetSince_ = now;
            return;
        }
        passedOver_[static_cast<std::size_t>(spot.texel)] = 1;
    }
    // Spots beyond the few tried may still be in view, so no turn starts yet.
    if (nearest.front().texel >= 0) {
        return; // all tried were out of reach: the next look tries the next ones
    }
    if (leastAway >= 0) {
        turn_.Start(toWorld.MultiplyPoint3x4(map.pointAt(leastAway)), {}, now);
    } else if (left_ > 0) {
        // Everything left was out of reach from here: look again afresh.
        std::fill(passedOver_.begin(), passedOver_.end(), std::uint8_t{0});
    }
}

} // namespace bd
