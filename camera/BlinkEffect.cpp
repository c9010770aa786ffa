#include "camera/BlinkEffect.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace bd {

void BlinkEffect::OnEnable()
{
    SkinnedMeshRenderer* eyes = GetComponent<SkinnedMeshRenderer>();
    if (eyes == nullptr) {
        Debug::LogError("BlinkEffect on '" + gameObject().name() +
                        "' finds no SkinnedMeshRenderer on its object; put it on the object of the mesh whose "
                        "blend shape 0 closes the eyes");
        return;
    }
    blinking_ = StartCoroutine(Blink(*eyes));
}

void BlinkEffect::OnDisable()
{
    StopCoroutine(blinking_);
    blinking_ = {};
}

// One routine for the whole enabled life: a fresh routine per blink would allocate a
// coroutine frame every second.
Routine BlinkEffect::Blink(SkinnedMeshRenderer& eyes)
{
    for (;;) {
        eyes.SetBlendShapeWeight(kBlinkShape, kOpen);
        co_await WaitForSeconds{Random::Range(0.0f, kLongestPhase)};
        eyes.SetBlendShapeWeight(kBlinkShape, kClosed);
        co_await WaitForSeconds{Random::Range(0.0f, kLongestPhase)};
    }
}

} // namespace bd
