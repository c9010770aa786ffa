/*
 * Plays one customer's visit as a coroutine. Visit makes a customer, puts it on the sofa, then
 * calls the game's own selection, seating and finishing methods with pauses between them. LookAt
 * aims the player before and after the work, and DoWork takes the place of the player's tool, by
 * painting the mask or by firing the pieces' trigger callbacks. Each step builds on the state left
 * by the one before, so their order matters: the customer is seated in the area before work
 * starts, and the work reads the seated style.
 */
#include "scenes/grooming/VisitPreview.h"

#include <cmath>

#include "game/customers/AICharacterControl.h"
#include "game/grooming/CameraFollow.h"
#include "game/day/GameplayController.h"
#include "game/grooming/RemoveBeard.h"
#include "game/customers/SeatPlaceHandler.h"
#include "game/customers/SofaSittingHandler.h"
#include "game/customers/StyleHandler.h"
#include "game/grooming/WorkingAreaController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/kits/firstperson/FirstPersonController.h"
#include "platform/kits/paint/SpherePainter.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "scenes/day/ShopRoomScene.h"

namespace bd {
namespace {

// Each index is given both to the customer as its wish and to the area as the player's choice, so
// the finished work agrees with the request.
constexpr int kWantedMask = 1;  // yellow
constexpr int kWantedPaint = 3; // red

// Puts the player `away` metres in front of `target` (along `facing`), looking at a point
// `height` up on it.
void LookAt(FirstPersonController& player, Vector3 target, Vector3 facing, float away, float height)
{
    const Vector3 at = target + Vector3{0.0f, height, 0.0f};
    const Vector3 from = target + facing * away;
    player.transform().setPosition({from.x, 0.0f, from.z});
    // The eye is taken as 1.6 m up. Yaw is measured from +z towards +x, and pitch is negated so
    // that down is positive: on a level floor, 1.5 m away and aiming 1 m up, the look drops 0.6 m,
    // a pitch of about 21.8 degrees.
    const Vector3 look = at - (from + Vector3{0.0f, 1.6f, 0.0f});
    const float yaw = std::atan2(look.x, look.z) * Mathf::Rad2Deg;
    const float pitch = -std::atan2(look.y, std::sqrt(look.x * look.x + look.z * look.z)) * Mathf::Rad2Deg;
    player.SetLook(yaw, pitch);
}

// Takes the tool's second child as its contact; null without a tool or with fewer than two
// children.
GameObject* ContactOf(GameObject* tool)
{
    return tool != nullptr && tool->transform().childCount() > 1 ? &tool->transform().GetChild(1).gameObject() : nullptr;
}

// The tool's contact reaches the first `share` of the style's pieces, as a drag over them does.
void DoWork(WorkingAreaController& area, float share)
{
    const Style& work = area.SeatedStyle()->selected();
    if (work.isFaceMask) {
        area.changeFaceMask(kWantedMask);
        auto* painter = area.Paintable->GetComponent<SpherePainter>();
        Transform& mask = work.FaceMask->transform();
        // Rows start at the mask's lower edge and share scales the height covered: 0.55 stops near
        // y = -0.006 and 0.97 near 0.074, in the mask's local space. A second call paints the
        // lower rows again.
        for (float y = -0.11f; y <= -0.11f + 0.19f * share; y += 0.01f) {
            for (float x = -0.1f; x <= 0.1f; x += 0.01f) {
                painter->transform().setPosition(mask.TransformPoint({x, y, 0.117f}));
                painter->Paint();
            }
        }
        return;
    }
    if (work.isColoringHair) {
        area.changeHairColor(kWantedPaint);
    }
    // Indexed by the tool enum's numeric value, so the order here must follow that enum. Slot 0
    // holds no tool, which leaves the contact null and the loop below idle.
    GameObject* tools[] = {nullptr, area.Razor, area.Trimmer, area.FaceMask, area.ShowerMask, area.HairColor};
    GameObject* contact = ContactOf(tools[static_cast<int>(area.myCurrentTool)]);
    Collider* touch = contact != nullptr ? contact->GetComponent<Collider>() : nullptr;
    // Rounded down: 30 pieces at a share of 0.97 give 29. Each call starts from the first piece
    // again.
    const int done = static_cast<int>(static_cast<float>(work.Removeable.size()) * share);
    for (int i = 0; touch != nullptr && i < done; ++i) {
        work.Removeable[static_cast<std::size_t>(i)]->OnTriggerEnter(*touch);
    }
}

} // namespace

void VisitPreview::Start() { StartCoroutine(Visit()); }

Routine VisitPreview::Visit()
{
    co_await WaitForSeconds{0.2f};
    GameplayController* day = GameplayController::instance;
    WorkingAreaController* area = WorkingAreaController::instance;
    FirstPersonController* player = gameObject().scene().FindObjectOfType<FirstPersonController>(true);
    if (day == nullptr || area == nullptr || player == nullptr || day->sofaArea.empty()) {
        co_return;
    }
    if (day->ObjectivePopup != nullptr && day->ObjectivePopup->activeSelf()) {
        day->closeDailyObjective();
    }
    // A customer of the style, already at its sofa point.
    Transform& sofa = day->sofaArea[0]->transform();
    day->CreateCharacter(&sofa, 0);
    AICharacterControl* customer = nullptr;
    // The new customer is found by its Arriving stage; if several are arriving, the last one in
    // the scene's list is taken.
    for (const auto& object : gameObject().scene().objects()) {
        if (auto* agent = object->GetComponent<AICharacterControl>(); agent != nullptr && agent->stage == VisitStage::Arriving) {
            customer = agent;
        }
    }
    if (customer == nullptr) {
        co_return;
    }
    customer->GetComponent<StyleHandler>()->selectedStyle = style;
    const Transform* point = sofa.gameObject().GetComponent<SofaSittingHandler>()->setPosition(0);
    customer->transform().SetPositionAndRotation(point->position(), point->rotation());
    co_await NextFrame{};
    auto& wants = *customer->GetComponent<StyleHandler>();
    // The paint wish needs a style that is painted and a list long enough to hold the wanted
    // index, here at least four materials.
    if (wants.returnPaintState() && static_cast<int>(area->otherAfterpaintColor.size()) > kWantedPaint) {
        wants.SetPaintMaterialRequired(area->otherAfterpaintColor[kWantedPaint]);
    }
    wants.setMaskValue(kWantedMask);
    co_await WaitForSeconds{1.5f};
    LookAt(*player, customer->transform().position(), customer->transform().forward(), 1.5f, 1.0f);

    co_await WaitForSeconds{2.3f}; // 4 s: the request was read
    customer->CustomerSelected();
    co_await WaitForSeconds{0.3f}; // the request under the crosshair goes as it leaves the sofa
    customer->gameObject().SetActive(false); // at its chair at once, as if it had walked there
    customer->stage = VisitStage::InChair;
    // The seat is filled with the customer's own values before work starts on that same seat
    // index.
    area->setCharacterOnSeat(&customer->gameObject(), customer->CharacterValue, customer->LegValue, customer->seatIndex);
    area->StartingWorkingOnCharacter(customer->seatIndex);

    co_await WaitForSeconds{1.7f}; // 6 s: the reference was looked at
    area->CloseReferenceScene();
    if (auto* orbit = area->SeatCamera->GetComponent<CameraFollow>()) {
        orbit->currentX += 25.0f; // a three-quarter view shows the face and a side
        // Called directly so that the new angle takes effect before the work is shown.
        orbit->UpdateCameraPosition();
    }
    DoWork(*area, 0.55f);

    co_await WaitForSeconds{1.8f}; // 8.5 s: the work is part-way
    DoWork(*area, 0.97f);
    area->CharacterDone(false); // sent on as a skip does: no ad between the pictures
    co_await WaitForSeconds{1.2f};
    LookAt(*player, customer->transform().position(), customer->transform().forward(), 2.3f, 1.05f);
    co_await WaitForSeconds{0.6f};
    // The customer may have walked on during the pause, so the player is placed in front of it
    // afresh.
    LookAt(*player, customer->transform().position(), customer->transform().forward(), 2.3f, 1.05f);
}

void BuildShopVisitScene(Scene& scene, int style)
{
    BuildShopRoomScene(scene);
    // Setting the style after the component is added is early enough, as Visit reads it only after
    // its opening wait.
    scene.CreateGameObject("VisitPreview").AddComponent<VisitPreview>()->style = style;
}

} // namespace bd
