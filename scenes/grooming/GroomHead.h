#pragma once
#include <array>
#include <vector>

#include "scenes/customers/StyleTable.h"

namespace bd {

class GameObject;
class MeshCollider;
class Renderer;
class RemoveBeard;
class Scene;
class Transform;

inline constexpr const char* kGroomHeadModel = "models/groom_head.glb";

// Where a groomable head is put and what it needs there.
enum class HeadUse {
    Chair,     // groomed: pieces react to the tools, the mask is paintable, follows the seated pose
    Reference, // the wanted look: sits still, a solid mask in the wanted colour
    Walker,    // the walking customer: follows the walk, shows what the chair's head ended with
};

// One groomable head on a customer model: its pieces by group, its shell and its mask.
// Its GroomedHead component (on `root`) lists the same pieces' renderers.
struct GroomHead {
    GameObject* root = nullptr;
    Transform* shell = nullptr;       // the skin the tools glide over (its renderer off)
    MeshCollider* collider = nullptr; // chair and reference only
    GameObject* mask = nullptr;
    std::array<GameObject*, kPieceGroupCount> groups{};
    std::array<std::vector<RemoveBeard*>, kPieceGroupCount> pieces{}; // chair and reference only
    std::vector<Renderer*> hairRenderers;
};

// Puts the groom head (content/models/groom_head.glb) on customer model `model` in
// place of the model's own hair and beard, its piece groups shown.
GroomHead AddGroomHead(Scene& scene, GameObject& model, HeadUse use);

std::vector<RemoveBeard*> PiecesOf(const GroomHead& head, const std::vector<int>& groups);
std::vector<GameObject*> GroupsOf(const GroomHead& head, const std::vector<int>& groups);

} // namespace bd
