#include "scenes/grooming/GroomHead.h"

#include <memory>
#include <string_view>

#include "base/PhysicsLayers.h"
#include "game/grooming/GroomedHead.h"
#include "game/grooming/RemoveBeard.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/kits/paint/PaintableSurface.h"
#include "platform/kits/paint/PaintableTexture.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"

namespace bd {
namespace {

// The groom head's centre in a customer model's own space (its head box), standing at
// rest and as the seated clip holds it.
constexpr Vector3 kHeadCentre{0.0f, 1.69f, 0.01f};
constexpr Vector3 kSeatedHeadCentre{0.0f, 1.398f, 0.001f}; // the ChairIdle clip's (customer.py prints it)
constexpr float kPieceRadius = 0.014f;
constexpr int kMaskTexture = 256;

// The model's node of each piece group, by PieceGroup.
constexpr std::array<const char*, kPieceGroupCount> kGroupNodes{"HairPieces", "BeardPieces", "MoustachePieces", "FoamPieces"};

Transform* FindDeep(Transform& root, std::string_view name)
{
    if (root.gameObject().name() == name) {
        return &root;
    }
    for (Transform* child : root.children()) {
        if (Transform* found = FindDeep(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

GroomHead AddGroomHead(Scene& scene, GameObject& model, HeadUse use)
{
    // A chair's head follows the seated pose, headless too, so what the tools touch is
    // where the head is drawn; a walker's follows the walk where it is drawn. The
    // reference sits still: its head stays where the seated clip holds it, so its
    // camera finds it the moment it is shown.
    auto* animator = model.GetComponent<Animator>();
    const bool followPose = use != HeadUse::Reference && animator != nullptr;
    if (use == HeadUse::Chair && animator != nullptr) {
        animator->poseWhenHeadless = true;
    }
    const bool touchable = use != HeadUse::Walker;
    GroomHead head;
    GameObject& root = ModelCache::Get(kGroomHeadModel)->Instantiate(scene, &model.transform());
    root.setName("GroomHead");
    root.transform().setLocalPosition(followPose ? kHeadCentre : kSeatedHeadCentre);
    // The model's own hair and beard make way for the pieces the tools work on.
    for (const char* own : {"Hair", "Beard", "ShortBeard"}) {
        if (Transform* part = FindDeep(model.transform(), own); part != nullptr && part != &root.transform()) {
            part->gameObject().SetActive(false);
        }
    }
    if (Transform* bone = FindDeep(model.transform(), "Head"); followPose && bone != nullptr && bone != &root.transform()) {
        root.transform().SetParent(bone, true);
    }
    head.root = &root;
    auto& look = *root.AddComponent<GroomedHead>();

    // The shell is the customer's own head in shape: the tools glide over it while the
    // customer's skin, eyes and lips are what shows.
    Transform& shell = *FindDeep(root.transform(), "ThickCharacterHead");
    head.shell = &shell;
    shell.gameObject().GetComponent<MeshRenderer>()->setEnabled(false);
    if (touchable) {
        shell.gameObject().setLayer(PhysicsLayers::Head);
        head.collider = shell.gameObject().AddComponent<MeshCollider>();
        head.collider->SetMesh(*shell.gameObject().GetComponent<MeshRenderer>()->mesh());
    }

    look.groups.resize(kPieceGroupCount);
    for (int g = 0; g < kPieceGroupCount; ++g) {
        Transform& group = *FindDeep(root.transform(), kGroupNodes[static_cast<std::size_t>(g)]);
        head.groups[static_cast<std::size_t>(g)] = &group.gameObject();
        for (Transform* piece : group.children()) {
            auto* renderer = piece->gameObject().GetComponent<Renderer>();
            look.groups[static_cast<std::size_t>(g)].push_back(renderer);
            if (g == kHair) {
                head.hairRenderers.push_back(renderer);
            }
            if (!touchable) {
                continue;
            }
            piece->gameObject().setLayer(PhysicsLayers::HeadPiece);
            auto& trigger = *piece->gameObject().AddComponent<SphereCollider>();
            trigger.radius = kPieceRadius;
            trigger.isTrigger = true;
            head.pieces[static_cast<std::size_t>(g)].push_back(piece->gameObject().AddComponent<RemoveBeard>());
        }
    }

    head.mask = &FindDeep(root.transform(), "FaceMask")->gameObject();
    auto* maskRenderer = head.mask->GetComponent<MeshRenderer>();
    look.mask = maskRenderer;
    if (use == HeadUse::Chair) {
        auto texture = std::make_shared<PaintableTexture>(kMaskTexture, kMaskTexture, Color::clear());
        auto material = Material::Create(ShaderKind::Transparent, Color::white());
        material->setMainTexture(texture->texture());
        maskRenderer->setMaterial(material);
        auto* surface = head.mask->AddComponent<PaintableSurface>();
        surface->setPaintTexture(texture);
        surface->Bake(); // mapped while the shop loads, not on the frame the close-up opens
        surface->setEnabled(false);
    } else {
        // The reference shows the wanted colour as a solid mask; a walker takes the
        // chair's painted one when the work is done.
        maskRenderer->setMaterial(Material::Create(ShaderKind::Lit, Color::black()));
    }
    head.mask->SetActive(false);
    if (touchable) {
        // The pieces' triggers and the shell's collider are made with the shop, not on the
        // frame the head is first shown.
        Physics::Prewarm(root);
    }
    return head;
}

std::vector<RemoveBeard*> PiecesOf(const GroomHead& head, const std::vector<int>& groups)
{
    std::vector<RemoveBeard*> pieces;
    for (int g : groups) {
        const auto& more = head.pieces[static_cast<std::size_t>(g)];
        pieces.insert(pieces.end(), more.begin(), more.end());
    }
    return pieces;
}

std::vector<GameObject*> GroupsOf(const GroomHead& head, const std::vector<int>& groups)
{
    std::vector<GameObject*> objects;
    for (int g : groups) {
        objects.push_back(head.groups[static_cast<std::size_t>(g)]);
    }
    return objects;
}

} // namespace bd
