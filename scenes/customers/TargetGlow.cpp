/*
 * Each frame works out what the view aims at, clears the glow from the last lit object if that has
 * changed, and writes a pulsing glow to the whole tree under the new one. A missing, disabled or
 * suspended manager counts as no target, so the glow goes out then too.
 */
#include "scenes/customers/TargetGlow.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/kits/firstperson/Activatable.h"
#include "platform/kits/firstperson/InteractionManager.h"
#include "platform/render/Renderer.h"

namespace bd {
namespace {

void SetGlowUnder(Transform& node, float highlight)
{
    if (auto* renderer = node.gameObject().GetComponent<Renderer>()) {
        renderer->highlight = highlight;
    }
    for (Transform* child : node.children()) {
        SetGlowUnder(*child, highlight);
    }
}

} // namespace

void TargetGlow::SetGlow(GameObject& object, float highlight) { SetGlowUnder(object.transform(), highlight); }

void TargetGlow::LateUpdate()
{
    const bool aiming = manager != nullptr && manager->isActiveAndEnabled() && !(manager->isSuspended && manager->isSuspended());
    const Activatable* target = aiming ? manager->target() : nullptr;
    GameObject* now = target != nullptr ? &target->gameObject() : nullptr;
    if (lit_ != nullptr && lit_ != now) {
        SetGlow(*lit_, 0.0f);
    }
    lit_ = now;
    if (lit_ != nullptr) {
        constexpr float kPulsesPerSecond = 0.8f;
        // The factor 6.2831853 is a full turn, so one pulse takes 1 / 0.8 = 1.25 s. With the
        // default fields the glow runs between 0.35 and 0.75.
        const float swing = std::sin(Time::unscaledTime() * 6.2831853f * kPulsesPerSecond);
        SetGlow(*lit_, strength + pulse * swing);
    }
}

void TargetGlow::OnDisable()
{
    if (lit_ != nullptr) {
        SetGlow(*lit_, 0.0f);
        lit_ = nullptr;
    }
}

} // namespace bd
