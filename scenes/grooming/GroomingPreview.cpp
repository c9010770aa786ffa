#include "scenes/grooming/GroomingPreview.h"

#include "game/grooming/CameraFollow.h"
#include "game/day/GameplayController.h"
#include "game/grooming/RemoveBeard.h"
#include "game/grooming/SeatHandling.h"
#include "game/customers/SeatPlaceHandler.h"
#include "game/customers/StyleHandler.h"
#include "game/grooming/WorkingAreaController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/kits/paint/SpherePainter.h"
#include "base/PhysicsLayers.h"
#include "game/grooming/DragObjectWithMouse.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "scenes/day/ShopRoomScene.h"

namespace bd {
namespace {

constexpr int kWantedMask = 1;  // yellow
constexpr int kWantedPaint = 3; // red

// The contact is the tool's second child; a null tool or one with fewer children gives null, and
// the caller then plays no strokes or touches.
GameObject* ContactOf(GameObject* tool)
{
    return tool != nullptr && tool->transform().childCount() > 1 ? &tool->transform().GetChild(1).gameObject() : nullptr;
}

} // namespace

void GroomingPreview::Start() { StartCoroutine(Groom()); }

Routine GroomingPreview::Groom()
{
    // The day's objective pops up first; the preview closes it as the player would.
    for (int frame = 0; frame < 180; ++frame) {
        // Looked up again each frame, for up to 180 frames; if the popup never shows, the preview
        // carries on without closing it.
        GameplayController* day = GameplayController::instance;
        if (day != nullptr && day->ObjectivePopup != nullptr && day->ObjectivePopup->activeSelf()) {
            day->closeDailyObjective();
            break;
        }
        co_await NextFrame{};
    }
    if (area == nullptr || area->CharacterOnSeat.empty()) {
        co_return;
    }
    GameObject& standIn = gameObject().scene().CreateGameObject("StandInCustomer");
    auto& wants = *standIn.AddComponent<StyleHandler>();
    wants.selectedStyle = style;
    // As a real customer: the wanted paint only on a colouring, else the own hair stays.
    const auto* chair = area->CharacterOnSeat[0]->GetComponent<StyleHandler>();
    // The range check comes first because style indexes AllStyles on the next line.
    const bool colouring = chair != nullptr && style >= 0 && style < StyleHandler::kStyleCount &&
                           chair->AllStyles[static_cast<std::size_t>(style)].isColoringHair;
    std::shared_ptr<Material> ownHair = area->otherBeforepaintColor.empty() ? nullptr : area->otherBeforepaintColor[0];
    wants.SetPaintMaterialStarting(ownHair);
    // Index 3 needs at least four materials; with fewer, the wanted paint falls back to the
    // customer's own hair.
    wants.SetPaintMaterialRequired(colouring && static_cast<int>(area->otherAfterpaintColor.size()) > kWantedPaint
                                       ? area->otherAfterpaintColor[kWantedPaint]
                                       : ownHair);
    wants.setMaskValue(kWantedMask);
    standIn.SetActive(false);
    area->SeatPoint[0]->gameObject().GetComponent<SeatPlaceHandler>()->isAllowed = true;
    area->setCharacterOnSeat(&standIn, 0, 0, 0);
    area->StartingWorkingOnCharacter(0);
    co_await WaitForSeconds{0.6f};
    if (keepReference) {
        co_return;
    }
    area->CloseReferenceScene();
    if (auto* orbit = area->SeatCamera->GetComponent<CameraFollow>()) {
        orbit->currentX += 25.0f; // a three-quarter view shows the face and a side
        orbit->UpdateCameraPosition();
    }
    const Style& work = area->SeatedStyle()->selected();
    if (work.isFaceMask) {
        area->changeFaceMask(kWantedMask);
        auto* painter = area->Paintable->GetComponent<SpherePainter>();
        Transform& mask = work.FaceMask->transform();
        // Rows climb from y = -0.11, one per frame. A share of 0.6 ends at 0.004, which makes 10
        // rows of 17 dabs each.
        for (float y = -0.11f; y <= -0.11f + 0.19f * share; y += 0.012f) {
            for (float x = -0.1f; x <= 0.1f; x += 0.012f) {
                painter->transform().setPosition(mask.TransformPoint({x, y, 0.117f}));
                painter->Paint();
            }
            co_await NextFrame{};
        }
        co_return;
    }
    if (work.isColoringHair) {
        area->changeHairColor(kWantedPaint);
    }
    // Indexed by the value of SelectedTool, so the entries must keep the order of that enum.
    GameObject* tools[] = {nullptr, area->Razor, area->Trimmer, area->FaceMask, area->ShowerMask, area->HairColor};
    GameObject* contact = ContactOf(tools[static_cast<int>(area->myCurrentTool)]);
    if (area->myCurrentTool == SelectedTool::RazorTool && contact != nullptr) {
        // A shave is shown in strokes down the face, as a player draws them: the razor's
        // contact walks over the skin and its edge wipes the lather where it went.
        const MeshCollider* head = area->SeatedSeat()->ThickCharacterHead;
        auto* drag = area->Razor->transform().GetChild(0).gameObject().GetComponent<DragObjectWithMouse>();
        const Transform& skin = head->transform();
        // Strokes run from x = -0.085 towards 0.085. A share of 0.5 stops at 0, giving seven
        // strokes, the last near x = -0.001.
        const float last = -0.085f + 0.17f * share;
        for (float x = -0.085f; x <= last; x += 0.014f) {
            for (float y = -0.035f; y >= -0.13f; y -= 0.008f) {
                RaycastHit hit;
                // The ray starts in front of the face and runs back along the head's own z axis,
                // so the points stay on the skin however the head is turned.
                const Ray ray{skin.TransformPoint({x, y, 0.3f}), skin.TransformDirection({0.0f, 0.0f, -1.0f})};
                if (!Physics::Raycast(ray, hit, 1.0f, 1u << PhysicsLayers::Head) || hit.collider != head) {
                    continue;
                }
                contact->transform().setPosition(hit.point);
                // The handle follows the edge, as in the hand.
                drag->transform().setLocalPosition(contact->transform().localPosition() - drag->ShavingStartingPosition +
                                                   drag->StartingPosition);
                // One point per frame keeps the 0.008 steps down a stroke well under RazorWipe's
                // longestStep of 0.04, while the return to the top of the next stroke exceeds it
                // and wipes no track across.
                co_await NextFrame{};
                if (x + 0.014f > last && y < -0.08f) {
                    co_return; // the last stroke stops on the cheek, the razor in hand
                }
            }
        }
        co_return;
    }
    Collider* touch = contact != nullptr ? contact->GetComponent<Collider>() : nullptr;
    // The count is cut to a whole number: 10 pieces at 0.55 give 5. A share above 1 would index
    // past the end of Removeable.
    const int done = static_cast<int>(static_cast<float>(work.Removeable.size()) * share);
    for (int i = 0; touch != nullptr && i < done; ++i) {
        work.Removeable[static_cast<std::size_t>(i)]->OnTriggerEnter(*touch);
        // Four pieces are touched per frame, so the cutting is spread out over time.
        if (i % 4 == 3) {
            co_await NextFrame{};
        }
    }
}

namespace {

void BuildPreview(Scene& scene, int style, bool keepReference, float share)
{
    // The room must exist before the lookup below; if no working area is found, area stays null
    // and the coroutine ends early.
    BuildShopRoomScene(scene);
    auto& preview = *scene.CreateGameObject("GroomingPreview").AddComponent<GroomingPreview>();
    GameObject* area = scene.Find("WorkingAreaController");
    preview.area = area != nullptr ? area->GetComponent<WorkingAreaController>() : nullptr;
    preview.style = style;
    preview.keepReference = keepReference;
    preview.share = share;
}

} // namespace

void BuildShopGroomTrimScene(Scene& scene) { BuildPreview(scene, 0, false, 0.55f); }
void BuildShopGroomMaskScene(Scene& scene) { BuildPreview(scene, 3, false, 0.6f); }
void BuildShopGroomColourScene(Scene& scene) { BuildPreview(scene, 5, false, 0.5f); }
// The share goes unused here, since keepReference ends the coroutine before any work is played.
void BuildShopGroomReferenceScene(Scene& scene) { BuildPreview(scene, 2, true, 0.0f); }
void BuildShopGroomShaveScene(Scene& scene) { BuildPreview(scene, 1, false, 0.5f); }
void BuildShopGroomBuzzScene(Scene& scene) { BuildPreview(scene, 2, false, 0.45f); }
void BuildShopGroomRinseScene(Scene& scene) { BuildPreview(scene, 4, false, 0.4f); }

} // namespace bd
