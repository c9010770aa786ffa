/*
 * Puts an appearance onto a customer model: materials on the skin, brow and beard slots, weights
 * on the face mesh, scales on the hair pieces and the spine. The appearance is stored first, so
 * that WearLookOf on another model can copy it. A null skin or beard material leaves its slots as
 * they were.
 */
#include "game/customers/PersonLook.h"

#include "platform/engine/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace bd {
namespace {

// Hair below this height over the head's centre is the sides' and the back's; above the
// next, the crown's; between them the two lengths blend.
constexpr float kSidesBelow = 0.03f;
constexpr float kCrownAbove = 0.08f;

// Smoothstep from 0 at the sides to 1 at the crown, so neighbouring tufts show no hard step:
// height 0.04 gives t = 0.2 and a share of 0.104.
float CrownShare(float height)
{
    const float t = Mathf::Clamp01((height - kSidesBelow) / (kCrownAbove - kSidesBelow));
    return t * t * (3.0f - 2.0f * t);
}

} // namespace

void PersonLook::Wear(const Appearance& look)
{
    if (&look != &appearance) {
        appearance = look;
    }
    for (const auto& [renderer, slot] : skinSlots) {
        if (look.skin != nullptr) {
            renderer->setMaterialAt(static_cast<std::size_t>(slot), look.skin);
        }
    }
    for (const auto& [renderer, slot] : browSlots) {
        if (look.beard != nullptr) {
            renderer->setMaterialAt(static_cast<std::size_t>(slot), look.beard);
        }
    }
    if (look.beard != nullptr) {
        for (Renderer* piece : beardPieces) {
            piece->setMaterial(look.beard);
        }
    }
    if (face != nullptr) {
        for (int s = 0; s < kFaceShapeCount; ++s) {
            face->SetBlendShapeWeight(kFirstFaceShape + s, look.face[static_cast<std::size_t>(s)]);
        }
    }
    // Heights are read again only when the number of pieces changes.
    if (restHeights_.size() != hairPieces.size()) {
        restHeights_.clear();
        for (const Transform* piece : hairPieces) {
            restHeights_.push_back(piece->localPosition().y);
        }
    }
    for (std::size_t i = 0; i < hairPieces.size(); ++i) {
        hairPieces[i]->setLocalScale(Vector3::one() * Mathf::Lerp(look.hairSides, look.hairTop, CrownShare(restHeights_[i])));
    }
    // The head takes the inverse scale to cancel the spine's, 1.25 against 0.8; a stretch of zero
    // has no inverse and is skipped.
    if (spine != nullptr && head != nullptr && look.torsoStretch > 0.0f) {
        spine->setLocalScale({1.0f, look.torsoStretch, 1.0f});
        head->setLocalScale({1.0f, 1.0f / look.torsoStretch, 1.0f});
    }
}

} // namespace bd
