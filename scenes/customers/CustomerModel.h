#pragma once
#include <memory>
#include <string_view>

namespace bd {

class GameObject;
class Material;
class Model;

// The rigged customer model every walker, chair and reference copies.
inline constexpr std::string_view kCustomerModel = "models/customer.glb";

// The model's material called `name`, or null when it has none.
std::shared_ptr<Material> MaterialNamed(const Model& model, std::string_view name);

// Instantiates `model` with its nodes straight under `root`, so an animator on `root`
// finds the bones by the clips' paths ("Armature/Hips").
void AdoptModel(GameObject& root, const Model& model);

} // namespace bd
