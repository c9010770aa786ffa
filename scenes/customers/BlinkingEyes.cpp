/*
 * Gives a model's blinking meshes their blink component, skipping parts that already carry one, so
 * a repeated call adds nothing.
 */
#include "scenes/customers/BlinkingEyes.h"

#include "camera/BlinkEffect.h"
#include "platform/engine/GameObject.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace bd {

void AddBlinkEffects(GameObject& model)
{
    for (SkinnedMeshRenderer* renderer : model.GetComponentsInChildren<SkinnedMeshRenderer>(true)) {
        const Mesh* mesh = renderer->sharedMesh();
        GameObject& part = renderer->gameObject();
        // The count comes first, so a mesh without shapes is never asked for one.
        if (mesh != nullptr && mesh->blendShapeCount() > 0 && mesh->blendShape(BlinkEffect::kBlinkShape).name == "Blink" &&
            part.GetComponent<BlinkEffect>() == nullptr) {
            part.AddComponent<BlinkEffect>();
        }
    }
}

} // namespace bd
