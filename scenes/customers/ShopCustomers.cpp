#include "scenes/customers/ShopCustomers.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/PhysicsLayers.h"
#include "base/UiNames.h"
#include "game/customers/AICharacterControl.h"
#include "game/customers/PersonLook.h"
#include "game/register/CashRegisterHandler.h"
#include "game/day/GameplayController.h"
#include "game/grooming/GroomedHead.h"
#include "game/day/ShopInteraction.h"
#include "game/customers/StyleHandler.h"
#include "game/customers/ThirdPersonCharacter.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/MultiAimConstraint.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/kits/firstperson/Activatable.h"
#include "platform/kits/firstperson/FirstPersonController.h"
#include "platform/kits/firstperson/InteractionManager.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Model.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/UIFactory.h"
#include "scenes/customers/BlinkingEyes.h"
#include "scenes/customers/CustomerModel.h"
#include "scenes/customers/PeopleTable.h"
#include "scenes/customers/PersonParts.h"
#include "scenes/FrontendLook.h"
#include "scenes/grooming/GroomHead.h"
#include "scenes/register/ShopRegister.h"
#include "scenes/grooming/ShopSeats.h"
#include "scenes/customers/StyleTable.h"
#include "scenes/customers/TargetGlow.h"
#include "scenes/customers/TargetLabel.h"
#include "scenes/customers/StyleTable.h"
#include "scenes/grooming/GroomHead.h"
#include "scenes/grooming/ShopSeats.h"
#include "scenes/register/ShopRegister.h"

namespace bd {
namespace {

using look::Palette;

constexpr float kAgentHeight = 1.8f;
constexpr float kWalkSpeed = 1.1f; // the walk clip's stride, so the feet do not slide
constexpr float kStoppingDistance = 0.12f;

constexpr std::array<std::string_view, 5> kClothing{"ShirtRed", "ShirtTeal", "ShirtMustard", "ShirtNavy", "ShirtCream"};

// The card and the note a customer holds out, as the customer model places them: in the
// right hand, weighted to its bone, with their middle at these points of the model.
struct HeldPayment {
    const char* node;
    Vector3 center;
};
constexpr std::array<HeldPayment, 2> kHeldPayments{{{"Card", {0.26f, 0.84f, 0.08f}}, {"Cash", {0.26f, 0.83f, 0.09f}}}};
constexpr std::string_view kHandBone = "Hips/Spine/Chest/UpperArm.R/LowerArm.R/Hand.R";
constexpr Vector3 kTapBox{0.2f, 0.2f, 0.26f};

void SetActivePart(Transform& root, const std::string& name, bool active)
{
    if (Transform* part = root.Find(name)) {
        part->gameObject().SetActive(active);
    }
}

// The card and the note become the register's tap targets and follow the hand: each moves
// under the hand bone (a skinned mesh draws from its bones wherever its object sits) and
// gets a trigger box on the payment layer, so it never bumps the counter.
void MakePaymentsTappable(Transform& armature)
{
    Transform* hand = armature.Find(kHandBone);
    for (const HeldPayment& held : kHeldPayments) {
        Transform* payment = armature.Find(held.node);
        if (payment == nullptr) {
            continue;
        }
        if (hand != nullptr) {
            payment->SetParent(hand, true);
        }
        payment->gameObject().setLayer(PhysicsLayers::Payment);
        BoxCollider& box = *payment->gameObject().AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.center = held.center;
        box.size = kTapBox;
    }
}

// Holds what the copies share for as long as the scene lives.
class CustomerTemplate final : public Component {
public:
    Prefab prefab;
};

void BuildCustomer(GameObject& root, const std::shared_ptr<const Model>& model,
                   const std::shared_ptr<const AnimatorController>& controller, const std::vector<StyleEntry>& table,
                   PeopleWardrobe& people, Transform* lookedAtFrom, Transform* payingTo)
{
    AdoptModel(root, *model);
    AddBlinkEffects(root);
    Transform& armature = *root.transform().Find("Armature");
    // Who this customer is: skin, face, hair colour and style, height and build.
    const Appearance look = people.Pick();
    const int body = look.body;
    // The day's stream drew the body here before the people table picked it: the draw
    // stays, so a seed's day brings the customers it always did.
    (void)Random::Range(0, 2);
    const int legs = Random::Range(0, 2);
    for (int i = 0; armature.Find("Body" + std::to_string(i)) != nullptr; ++i) {
        SetActivePart(armature, "Body" + std::to_string(i), i == body);
    }
    for (int i = 0; i < 2; ++i) {
        SetActivePart(armature, "Legs" + std::to_string(i), i == legs);
    }
    for (const char* hidden : {"Card", "Cash", "ClothingSwatches"}) {
        SetActivePart(armature, hidden, false);
        SetActivePart(root.transform(), hidden, false);
    }

    auto& animator = *root.AddComponent<Animator>();
    animator.Setup(controller, std::shared_ptr<const std::vector<AnimationClip>>(model, &model->clips()));
    animator.rootMotionHandledByScript = true;

    auto& rigidbody = *root.AddComponent<Rigidbody>();
    rigidbody.mass = 70.0f;
    rigidbody.constraints = kFreezeRotation;
    // Customers' bodies pass through one another; their agents keep them apart. Two bodies
    // pushing on a narrow way (one picked for a chair, one walking to the sofa) held each
    // other there for good, and the picked customer never sat.
    root.setLayer(PhysicsLayers::Customer);
    Physics::IgnoreLayerCollision(PhysicsLayers::Customer, PhysicsLayers::Customer);
    auto& capsule = *root.AddComponent<CapsuleCollider>();
    capsule.radius = 0.28f;
    capsule.height = 1.75f;
    capsule.center = {0.0f, 0.875f, 0.0f};

    auto& agent = *root.AddComponent<NavMeshAgent>();
    agent.speed = kWalkSpeed;
    agent.stoppingDistance = kStoppingDistance;
    agent.radius = 0.3f;
    agent.height = kAgentHeight;
    agent.updatePosition = false; // the body walks by root motion; the agent follows it
    agent.updateRotation = false;

    auto& locomotion = *root.AddComponent<ThirdPersonCharacter>();
    locomotion.m_GroundCheckDistance = 0.3f;

    auto& aim = *root.AddComponent<MultiAimConstraint>();
    aim.constrainedObject = armature.Find("Hips/Spine/Chest/Neck/Head");
    aim.sources = {{lookedAtFrom, 1.0f}, {payingTo, 0.0f}};
    aim.setWeight(0.0f);

    // The same pieces as the chair's head, so what the player leaves on the chair
    // walks to the register: cut, painted, untouched, masked.
    const GroomHead head = AddGroomHead(root.scene(), root, HeadUse::Walker);
    auto& styles = *root.AddComponent<StyleHandler>();
    for (std::size_t i = 0; i < table.size(); ++i) {
        Style& style = styles.AllStyles[i];
        ApplyStyleEntry(style, table[i]);
        style.StartHairToColor = head.hairRenderers;
        style.ObjectsToActive = GroupsOf(head, table[i].before);
        style.ObjectsToActiveAfter = GroupsOf(head, table[i].after);
    }
    for (GameObject* group : head.groups) {
        group->SetActive(false);
    }
    auto& person = *root.AddComponent<PersonLook>();
    FitPersonLook(person, root, head, LookWearer::Walker);
    person.Wear(look);

    auto& use = *root.AddComponent<Activatable>();
    use.interactionRange = 0.0f;
    auto& customer = *root.AddComponent<AICharacterControl>();
    customer.CharacterValue = body;
    customer.LegValue = legs;
    customer.character = &locomotion;
    customer.myHeadRig = &aim;
    customer.groomedHead = head.root->GetComponent<GroomedHead>();
    customer.CardObject = armature.Find("Card") != nullptr ? &armature.Find("Card")->gameObject() : nullptr;
    customer.CashObject = armature.Find("Cash") != nullptr ? &armature.Find("Cash")->gameObject() : nullptr;
    if (Transform* clothed = armature.Find("Body" + std::to_string(body))) {
        customer.clothedBody = clothed->gameObject().GetComponent<SkinnedMeshRenderer>();
    }
    for (std::string_view shirt : kClothing) {
        if (auto material = MaterialNamed(*model, shirt)) {
            customer.clothes.push_back(std::move(material));
        }
    }
    MakePaymentsTappable(armature);
    use.onActivate = [&customer] { customer.CustomerSelected(); };
    root.SetActive(false);
}

} // namespace

NavMeshSurface& AddShopNavigation(Scene& scene, const ShopRoomLayout& room)
{
    NavMeshSource source;
    for (const ShopBox& box : room.colliders) {
        const Vector3 half = box.size * 0.5f;
        if (box.name.find("Floor") != std::string::npos) {
            const Vector3 top = box.center + Vector3{0.0f, half.y, 0.0f};
            source.AddFloorRectangle({top.x - half.x, top.y, top.z - half.z}, {top.x + half.x, top.y, top.z + half.z});
            continue;
        }
        if (box.center.y - half.y > kAgentHeight) {
            continue; // overhead, like the door's lintel
        }
        source.AddObstacleBox({box.center, half, box.rotation.eulerAngles().y});
    }
    auto& surface = *scene.CreateGameObject("Navigation").AddComponent<NavMeshSurface>();
    surface.Build(source);
    return surface;
}

const Prefab& AddCustomerTemplate(Scene& scene, Transform* lookedAtFrom, Transform* payingTo)
{
    auto& holder = *scene.CreateGameObject("CustomerTemplate").AddComponent<CustomerTemplate>();
    std::shared_ptr<const Model> model = ModelCache::Get(kCustomerModel);
    auto controller = std::make_shared<const AnimatorController>(MakeCharacterController());
    auto people = std::make_shared<PeopleWardrobe>(LoadPeople(), *model);
    holder.prefab = Prefab{UiNames::Customer, [model, controller, styles = LoadStyles(), people, lookedAtFrom, payingTo](GameObject& root) {
                               BuildCustomer(root, model, controller, styles, *people, lookedAtFrom, payingTo);
                           }};
    return holder.prefab;
}

void AddShopInteraction(Scene& scene, FirstPersonController& player, Transform& view)
{
    player.gameObject().AddComponent<NavMeshObstacle>(); // customers walk round the player

    Canvas& canvas = ui::MakeCanvas(scene, "InteractCanvas", 1);
    OnScreenButton& button = ui::MakeOnScreenButton(canvas, UiNames::InteractButton, InteractionManager::kInteractButton, "USE",
                                                    ui::RectPlacement::At(TextAnchor::LowerRight, {170, 170}, {-70, 150}),
                                                    Palette::gold, {40, Palette::ink, TextAnchor::MiddleCenter, true});
    button.gameObject().SetActive(false);
    // The target's request sits in a bubble over that customer's head (TargetLabel moves it).
    Image& bubble = ui::MakePanel(canvas, "RequestBubble", ui::RectPlacement::At(TextAnchor::LowerLeft, {600, 64}, {0, 0}),
                                  Palette::backdrop.withAlpha(0.78f), 22);
    bubble.raycastTarget = false;
    bubble.rectTransform()->pivot = {0.5f, 0.0f};
    Text& text = look::AddLiveShadowedText(bubble, UiNames::InteractText, "", ui::RectPlacement::Insets(12, 4, 12, 4),
                                           {32, Palette::cream, TextAnchor::MiddleCenter, true});
    ui::AddCanvasGroup(bubble, 0.0f);

    // A small crosshair: the view's centre, which picks the target.
    RectTransform& crosshair = ui::MakeRect(canvas, "Crosshair", ui::RectPlacement::Center({30, 30}));
    for (const Vector2 size : {Vector2{26, 6}, Vector2{6, 26}}) {
        Image& shade = ui::MakePanel(crosshair, "Shade", ui::RectPlacement::Center(size + Vector2{4, 4}), Color(0, 0, 0, 0.45f), 3);
        shade.raycastTarget = false;
        Image& line = ui::MakePanel(shade, "Line", ui::RectPlacement::Center(size), Palette::cream.withAlpha(0.95f), 2);
        line.raycastTarget = false;
    }

    auto& manager = *player.gameObject().AddComponent<InteractionManager>();
    manager.view = &view;
    manager.interactionText = &text;
    manager.interactButton = &button.gameObject();
    ConnectShopInteraction(manager);

    auto& label = *canvas.gameObject().AddComponent<TargetLabel>();
    label.manager = &manager;
    label.camera = view.gameObject().GetComponent<Camera>();
    label.label = bubble.rectTransform();
    label.crosshair = &ui::AddCanvasGroup(crosshair);
    canvas.gameObject().AddComponent<TargetGlow>()->manager = &manager;
}

void AddRegisterQueue(Scene& scene, const ShopRoomLayout& room)
{
    auto& queue = *scene.CreateGameObject("CashRegisterHandler").AddComponent<CashRegisterHandler>();
    for (const ShopMarker& point : room.queuePoints) {
        queue.PointForQue.push_back(point.transform);
    }
}

void AddShopCustomers(Scene& scene, const ShopRoomLayout& room, FirstPersonController& player, GameplayController& day)
{
    AddShopNavigation(scene, room);
    AddShopSeats(scene, room);
    AddRegisterQueue(scene, room);
    Transform& view = player.head->childCount() > 0 ? player.head->GetChild(0) : *player.head;
    AddShopInteraction(scene, player, view);
    day.Character = &AddCustomerTemplate(scene, &view, room.registerZone.transform);
}

} // namespace bd
