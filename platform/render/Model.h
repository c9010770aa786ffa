#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/render/AnimationClip.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture2D.h"

namespace bd {

class GameObject;
class Scene;
class Transform;

// One node of a model's tree, in the engine's space. `name` and `tag` come from the glTF
// node name "Name#Tag" (the text after the last '#' is the tag, a Blender duplicate
// suffix such as ".001" dropped), or from a string "tag" in the node's extras, which wins.
// A number "castShadows" of 0 in the extras keeps the node's mesh out of the shadow map
// (ceilings, the street's far side).
struct ModelNode {
    std::string name;
    std::string tag = "Untagged";
    int parent = -1;              // index into Model::nodes(), -1 at the top
    std::vector<int> children;
    Vector3 localPosition{};
    Quaternion localRotation{};
    Vector3 localScale{1.0f, 1.0f, 1.0f};
    int mesh = -1;                // index into Model::meshes()
    int skin = -1;                // index into Model::skins()
    bool castShadows = true;
};

// A glTF mesh: all its primitives in one Mesh, one part (material slot) per primitive.
// `materials` holds the model material index of each slot (-1: the plain default).
struct ModelMesh {
    std::shared_ptr<Mesh> mesh;
    std::vector<int> materials;
    std::vector<float> defaultWeights; // blend-shape weights at rest, 0..100
};

// The bones of a skinned mesh: node indices in the order of the mesh's bind poses.
struct ModelSkin {
    std::string name;
    std::vector<int> joints;
    std::vector<Matrix4x4> inverseBindMatrices;
    int skeleton = -1;
};

// A loaded glTF 2.0 binary (.glb): its node tree, meshes, materials, textures, skins and
// animation clips, converted from glTF's right-handed space to the engine's left-handed
// one by mirroring z (positions, normals, rotations, matrices, winding). Immutable after
// loading and shared: every instance uses the same meshes and materials. Scenes get
// models from ModelCache and call Instantiate; tests may Load a file directly.
class Model {
public:
    // Reads `path`; on any fault throws ContentError naming `displayName` (the file as the
    // player or designer knows it) and what is wrong.
    static std::shared_ptr<const Model> Load(const std::filesystem::path& path, const std::string& displayName);

    const std::string& name() const { return name_; }
    const std::string& displayName() const { return displayName_; }
    const std::vector<ModelNode>& nodes() const { return nodes_; }
    const std::vector<int>& rootNodes() const { return rootNodes_; }
    const std::vector<ModelMesh>& meshes() const { return meshes_; }
    const std::vector<std::shared_ptr<Material>>& materials() const { return materials_; }
    const std::vector<std::shared_ptr<Texture2D>>& textures() const { return textures_; }
    const std::vector<ModelSkin>& skins() const { return skins_; }
    const std::vector<AnimationClip>& clips() const { return clips_; }

    // First node with this name, or -1.
    int FindNode(std::string_view name) const;
    // The clip with this name, or null.
    const AnimationClip* FindClip(std::string_view name) const;
    // "Armature/Hips/Spine": node names from the top of the tree, as animation channels name them.
    std::string NodePath(int node) const;

    // Creates one object named after the model under `parent` and below it one object per
    // node (names, tags, local poses), with a MeshRenderer on mesh nodes, or a
    // SkinnedMeshRenderer where bones or blend shapes move the mesh. Returns the top object.
    GameObject& Instantiate(Scene& scene, Transform* parent = nullptr) const;

private:
    friend class ModelReader;
    std::string name_;
    std::string displayName_;
    std::vector<ModelNode> nodes_;
    std::vector<int> rootNodes_;
    std::vector<ModelMesh> meshes_;
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<std::shared_ptr<Texture2D>> textures_;
    std::vector<ModelSkin> skins_;
    std::vector<AnimationClip> clips_;
    std::shared_ptr<Material> defaultMaterial_;
};

// Models by content file name ("models/shop_room.glb"), loaded once and shared, so two
// instances of one model share its meshes. Missing or bad files throw ContentError
// (naming "content/models/...") from the scene builder that asks, which stops the start.
class ModelCache {
public:
    static std::shared_ptr<const Model> Get(std::string_view contentFileName);
    static void Clear();
};

} // namespace bd
