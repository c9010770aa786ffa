/*
 * Collects pointers into a customer model and its groomable head for a PersonLook to work on. It
 * scans the skinned meshes for skin and brow slots and for the face shapes, then gathers the beard
 * and moustache pieces, and finally the bones and hair as far as the wearer allows. The lists are
 * appended to and never cleared, so a look should be fitted once.
 */
#include "scenes/customers/PersonParts.h"

#include <string_view>

#include "game/customers/PersonLook.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "scenes/grooming/GroomHead.h"

namespace bd {
namespace {

constexpr std::string_view kSkin = "Skin";
constexpr std::string_view kBrow = "Brow";
constexpr std::string_view kFirstFaceShapeName = "NoseLarge";
constexpr std::string_view kSpineBone = "Armature/Hips/Spine";
constexpr std::string_view kHeadBone = "Armature/Hips/Spine/Chest/Neck/Head";

} // namespace

void FitPersonLook(PersonLook& look, GameObject& model, const GroomHead& head, LookWearer wearer)
{
    for (SkinnedMeshRenderer* part : model.GetComponentsInChildren<SkinnedMeshRenderer>(true)) {
        const auto& slots = part->materials();
        for (std::size_t slot = 0; slot < slots.size(); ++slot) {
            if (slots[slot] == nullptr) {
                continue;
            }
            if (slots[slot]->name() == kSkin) {
                look.skinSlots.emplace_back(part, static_cast<int>(slot));
            } else if (slots[slot]->name() == kBrow) {
                look.browSlots.emplace_back(part, static_cast<int>(slot));
            }
        }
        const Mesh* mesh = part->sharedMesh();
        // The count covers the full run of face shapes, so the name check stays in range. If
        // several meshes match, the last one is kept.
        if (mesh != nullptr && mesh->blendShapeCount() >= PersonLook::kFirstFaceShape + kFaceShapeCount &&
            mesh->blendShape(PersonLook::kFirstFaceShape).name == kFirstFaceShapeName) {
            look.face = part;
        }
    }
    // A head without a root is skipped before its groups are dereferenced. Moustache pieces join
    // the beard's list.
    if (head.root != nullptr) {
        for (int group : {kBeard, kMoustache}) {
            for (Transform* piece : head.groups[static_cast<std::size_t>(group)]->transform().children()) {
                if (auto* renderer = piece->gameObject().GetComponent<Renderer>()) {
                    look.beardPieces.push_back(renderer);
                }
            }
        }
    }
    // Leaves the spine, head and hair pieces as they were.
    if (wearer == LookWearer::Reference) {
        return;
    }
    look.spine = model.transform().Find(kSpineBone);
    look.head = model.transform().Find(kHeadBone);
    if (wearer == LookWearer::Walker) {
        for (Renderer* hair : head.hairRenderers) {
            look.hairPieces.push_back(&hair->transform());
        }
    }
}

} // namespace bd
