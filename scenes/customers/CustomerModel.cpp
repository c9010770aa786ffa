/*
 * Finds a model's materials by name and instantiates a model without the extra top object.
 */
#include "scenes/customers/CustomerModel.h"

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Model.h"

namespace bd {

std::shared_ptr<Material> MaterialNamed(const Model& model, std::string_view name)
{
    for (const auto& material : model.materials()) {
        if (material->name() == name) {
            return material;
        }
    }
    return nullptr;
}

void AdoptModel(GameObject& root, const Model& model)
{
    GameObject& top = model.Instantiate(root.scene(), &root.transform());
    // Copied into its own list, because reparenting takes parts away from `top` while the loop is
    // still walking them.
    const std::vector<Transform*> parts = top.transform().children();
    for (Transform* part : parts) {
        part->SetParent(&root.transform(), false);
    }
    Destroy(&top);
}

} // namespace bd
