#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "bot/HeadTurn.h"
#include "platform/kits/paint/PaintColor.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace bd {

class Camera;
class Collider;
class PaintableSurface;
class PaintableTexture;

// What is left to brush of a face mask, as the player sees it on the head: the parts of
// the mask not yet in the brush's colour. It picks where the brush goes next (the
// nearest such spot the close-up view shows, so the painted patch grows without gaps)
// and, when all that is left faces away, which way to turn the head. It only reads the
// mask and the view. Owned by AutoPlayer, asked each frame while it brushes a mask.
class MaskPainting {
public:
    // What the brush is looking at this frame.
    struct View {
        const PaintableSurface* mask = nullptr;
        Rgba8 brush;                       // the colour the brush paints
        const Camera* camera = nullptr;    // the close-up view
        const Collider* head = nullptr;     // what the brush glides over
        std::uint32_t headLayers = 0xFFFFFFFFu;
        float reach = 10.0f;                // how far from the view a ray may meet the head
        Vector2 brushAim;                  // where on the screen the brush lands now
        Vector2 fingerShift;               // from the finger to where the brush lands
    };
    // The next move: the finger holding the brush goes to a screen point, or a drag over
    // empty screen turns the view round the head by so many degrees' worth of drag (x to
    // the right, y up), or nothing is left to do from here.
    struct Move {
        std::optional<Vector2> brushTo;
        std::optional<Vector2> turnBy;
    };

    // A new customer: nothing known of their mask yet.
    void Reset();
    Move Next(const View& view, double now);
    // Texels of the mask still to paint when last looked at (for tests and reports).
    int leftToPaint() const { return left_; }

private:
    // Where each mask texel lies in the paint's image (y * width + x), or kOffArea
    // outside its coverage area, where nothing needs paint: made once per mask, as the
    // area is fixed at set-up, so a look reads one image word per texel.
    void Bake(const View& view);
    static constexpr std::uint32_t kOffArea = 0xFFFFFFFFu;
    // Whether mask texel `texel` is not yet in `brush` (its four bytes as one word) in
    // the paint's image `image`.
    bool NeedsPaint(const std::uint8_t* image, std::uint32_t brush, int texel) const;
    // The texel's point on the head, in the world.
    Vector3 PointOf(const View& view, int texel) const;
    // Whether the brush, landing where `texel` shows, would reach it (nothing in front).
    bool Reachable(const View& view, int texel, Vector2 screen) const;
    // Finds the texel to brush (nearest on screen, facing the view) or, failing that,
    // the one that faces away least, to turn the head to.
    void Pick(const View& view, double now);

    std::vector<std::uint8_t> passedOver_; // texels found out of the brush's reach from here
    int target_ = -1;                      // the texel the brush goes to
    Vector2 targetOnScreen_{};
    double targetSince_ = 0.0;
    HeadTurn turn_; // to what is left, when it all faces away
    int left_ = 0;
    std::vector<std::uint32_t> imageIndex_;
    const PaintableTexture* bakedFor_ = nullptr;
    int bakedTexels_ = -1;
    int bakedArea_ = -1;
};

} // namespace bd
