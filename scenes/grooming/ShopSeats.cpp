#include "scenes/grooming/ShopSeats.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/grooming/SeatHandling.h"
#include "base/UiNames.h"
#include "game/customers/SeatPlaceHandler.h"
#include "game/customers/StyleHandler.h"
#include "game/grooming/WorkingAreaController.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Model.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "scenes/customers/BlinkingEyes.h"
#include "scenes/customers/CustomerModel.h"
#include "scenes/day/DayTuningTable.h"

namespace bd {
namespace {

// Seated, the model's root stands at the chair's front half, facing the mirror.
constexpr Vector3 kOnChair{0.0f, 0.0f, -0.12f};
// Out of the shop's sight: the reference view films it with its own camera.
constexpr Vector3 kReferencePlace{0.0f, 0.0f, 14.0f};

constexpr std::string_view kBeforeHair[] = {"HairBrown", "HairBlack", "HairGrey"};
constexpr std::string_view kAfterHair[] = {"HairBlond", "HairBlack", "HairBrown"};

ParticleSystem& AddSparkle(Scene& scene, Transform& place)
{
    GameObject& effect = scene.CreateGameObject("SeatParticles", &place);
    effect.transform().setLocalPosition({0.0f, 0.05f, 0.0f});
    effect.transform().setLocalRotation(Quaternion::Euler(-90.0f, 0.0f, 0.0f)); // the cone points up
    auto& particles = *effect.AddComponent<ParticleSystem>();
    particles.startColor = Color::Hex(0xF6C143);
    particles.endColor = Color(1.0f, 0.95f, 0.7f, 0.0f);
    particles.startSpeed = 1.2f;
    particles.startSize = 0.07f;
    particles.gravityModifier = 0.05f;
    particles.coneAngle = 35.0f;
    particles.burstCount = 14;
    particles.burstInterval = 0.6f;
    particles.additive = true;
    effect.SetActive(false);
    return particles;
}

// A seated customer model: body 0, both leg models (one shown at a time), the styles.
GameObject& AddSeatedModel(Scene& scene, const std::shared_ptr<const Model>& shared, std::string name, Vector3 at, Quaternion facing)
{
    const Model& model = *shared;
    GameObject& root = scene.CreateGameObject(std::move(name));
    root.transform().SetPositionAndRotation(at, facing);
    AdoptModel(root, model);
    AddBlinkEffects(root);
    Transform& armature = *root.transform().Find("Armature");
    for (const char* hidden : {"Body1", "Body2", "Card", "Cash", "ClothingSwatches"}) {
        if (Transform* part = armature.Find(hidden)) {
            part->gameObject().SetActive(false);
        }
        if (Transform* part = root.transform().Find(hidden)) {
            part->gameObject().SetActive(false);
        }
    }

    auto& seat = *root.AddComponent<SeatHandling>();
    seat.ThickCharacter = &armature.Find("Body0")->gameObject();
    // Every body a customer may have, so the chair and the reference show the customer's own.
    for (int body = 0; Transform* part = armature.Find("Body" + std::to_string(body)); ++body) {
        seat.bodies.push_back(&part->gameObject());
    }
    for (const char* legs : {"Legs0", "Legs1"}) {
        seat.thicklegs.push_back(&armature.Find(legs)->gameObject());
    }
    auto& styles = *root.AddComponent<StyleHandler>();
    if (Transform* hair = armature.Find("Hair")) {
        for (Style& style : styles.AllStyles) {
            style.StartHairToColor.push_back(hair->gameObject().GetComponent<SkinnedMeshRenderer>());
        }
    }

    // Seated the barber chair's way: on its higher seat, the feet on its footrest.
    CharacterClipNames clips;
    clips.seatedIdle = "ChairIdle";
    auto& animator = *root.AddComponent<Animator>();
    animator.Setup(std::make_shared<const AnimatorController>(MakeCharacterController(clips)),
                   std::shared_ptr<const std::vector<AnimationClip>>(shared, &model.clips()));
    animator.SetFloat("Forward", 2.0f);
    animator.SetFloat("Turn", 2.0f);
    animator.Play("Seated");
    root.SetActive(false);
    return root;
}

} // namespace

WorkingAreaController& AddShopSeats(Scene& scene, const ShopRoomLayout& room)
{
    std::shared_ptr<const Model> model = ModelCache::Get(kCustomerModel);
    auto& area = *scene.CreateGameObject("WorkingAreaController").AddComponent<WorkingAreaController>();
    area.grooming.rules = LoadDayTuning().grooming;
    for (std::string_view name : kBeforeHair) {
        area.otherBeforepaintColor.push_back(MaterialNamed(*model, name));
    }
    for (std::string_view name : kAfterHair) {
        area.otherAfterpaintColor.push_back(MaterialNamed(*model, name));
    }

    for (std::size_t i = 0; i < room.seatPlaces.size(); ++i) {
        // The place's handler sits on its "SeatCollider" trigger, where the customers and
        // the player meet it; a customer sent here walks into it and vanishes.
        GameObject& placeObject = room.seatColliders[i].transform->gameObject();
        auto& place = *placeObject.AddComponent<SeatPlaceHandler>();
        place.SeatIndex = static_cast<int>(i);
        place.placeParticles = &AddSparkle(scene, *room.seatPlaces[i].transform);
        area.SeatPoint.push_back(&placeObject.transform());

        const Transform& chair = room.barberChairs[i]->transform();
        GameObject& seated = AddSeatedModel(scene, model, UiNames::ChairModelPrefix + std::to_string(i),
                                            chair.TransformPoint(kOnChair), chair.rotation());
        area.CharacterOnSeat.push_back(&seated);
    }
    AddSeatedModel(scene, model, "ReferenceCharacterSeat", kReferencePlace, Quaternion{});
    return area;
}

} // namespace bd
