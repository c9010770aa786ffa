/*
 * Stages one payment at the register as a coroutine. Play closes whatever popup or dialogue is
 * open, puts a customer at the first queue point, joins it to the queue and enters the register;
 * then it taps the held payment through the register's camera and presses the card or cash keys
 * with short pauses. The builders at the end make the shop room first and then look up the
 * register and the day in it by name, so Play checks both for null before use.
 */
#include "scenes/register/RegisterPreview.h"

#include <string>

#include "base/PhysicsLayers.h"
#include "game/customers/AICharacterControl.h"
#include "game/tutorial/BookReadingScript.h"
#include "game/register/CashRegisterHandler.h"
#include "game/day/GameplayController.h"
#include "game/register/RegisterAmounts.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"
#include "scenes/register/ShopRegister.h"
#include "scenes/day/ShopRoomScene.h"

namespace bd {
namespace {

// This must stay equal to the amount Play types on the card pad.
constexpr float kCardDue = 25.0f;
constexpr float kCashDue = 15.0f;

// Makes a visible primitive as a child, with position and scale in the parent's space. It adds no
// collider; Payment adds one for what has to be tapped.
GameObject& Part(GameObject& parent, const char* name, PrimitiveType type, Color color, Vector3 at, Vector3 scale)
{
    GameObject& part = parent.scene().CreateGameObject(name, &parent.transform());
    part.transform().setLocalPosition(at);
    part.transform().setLocalScale(scale);
    part.AddComponent<MeshRenderer>(PrimitiveMesh::Shared(type), Material::Create(ShaderKind::Lit, color));
    return part;
}

// Held out in the right hand towards the counter, tagged and on the payment layer.
GameObject& Payment(GameObject& customer, const char* name, Color color, Vector3 size)
{
    // The place is in the customer's own space, to its right, at chest height and in front. The
    // layer is the one AddShopRegister puts in the register's cashLayer mask.
    GameObject& held = Part(customer, name, PrimitiveType::Cube, color, {0.12f, 1.12f, 0.42f}, size);
    held.setTag(std::string(CashRegisterHandler::kPaymentTag));
    held.setLayer(PhysicsLayers::Payment);
    held.AddComponent<BoxCollider>();
    held.SetActive(false);
    return held;
}

} // namespace

void RegisterPreview::Start() { StartCoroutine(Play()); }

Routine RegisterPreview::Play()
{
    co_await WaitForSeconds{0.2f};
    if (day != nullptr && day->ObjectivePopup != nullptr && day->ObjectivePopup->activeSelf()) {
        day->closeDailyObjective();
    }
    if (BookReadingScript* dialogue = BookReadingScript::instance; dialogue != nullptr && dialogue->isActive) {
        dialogue->gameObject().SetActive(false);
        dialogue->isActive = false;
    }
    // Without a register or a queue point there is nowhere to stand the customer, so the preview
    // ends here.
    if (reg == nullptr || reg->PointForQue.empty()) {
        co_return;
    }
    const Transform& point = *reg->PointForQue.front();
    AICharacterControl* agent = nullptr;
    if (day != nullptr && day->Character != nullptr) {
        // The day's own customer, standing at the counter.
        GameObject& customer = Instantiate(*day->Character, point.position(), point.rotation());
        customer.SetActive(true);
        agent = customer.GetComponent<AICharacterControl>();
    }
    if (agent == nullptr) {
        GameObject& customer = gameObject().scene().CreateGameObject("PreviewCustomer");
        customer.transform().SetPositionAndRotation(point.position(), point.rotation());
        Part(customer, "Body", PrimitiveType::Capsule, Color::Hex(0x4C6FA8), {0, 0.85f, 0}, {0.55f, 0.85f, 0.4f});
        Part(customer, "Head", PrimitiveType::Sphere, Color::Hex(0xE2B08A), {0, 1.78f, 0}, {0.34f, 0.38f, 0.36f});
        agent = customer.AddComponent<AICharacterControl>();
        agent->CardObject = &Payment(customer, "Card", Color::Hex(0x2E6FB8), {0.14f, 0.09f, 0.012f});
        agent->CashObject = &Payment(customer, "CashNote", Color::Hex(0x7FB069), {0.16f, 0.075f, 0.012f});
    }
    co_await NextFrame{}; // a customer draws its own payment when it starts; the preview picks
    // Mode 1 is card and 0 is cash; the amount due goes with it.
    agent->paymentMode = payByCard ? 1 : 0;
    agent->cashValue = payByCard ? kCardDue : kCashDue;
    // The free place is asked for before the agent joins the list, so the agent is not yet counted
    // in the queue itself.
    agent->target = reg->returnEmptyPosition();
    reg->AddCharacterInList(agent);

    reg->SetEnterButton(true);
    reg->inCashRegister = true;
    reg->SetPlayerInCashRegister();
    co_await WaitForSeconds{1.2f}; // the hand reaches out over the counter

    GameObject* held = payByCard ? agent->CardObject : agent->CashObject;
    if (held == nullptr) {
        co_return;
    }
    const Camera* camera = reg->CashCamera->GetComponent<Camera>();
    // The payment has moved with the hand, so the colliders are brought up to date with their
    // transforms before the tap.
    Physics::SyncTransforms();
    const BoxCollider* box = held->GetComponent<BoxCollider>();
    // Aims at the collider's centre, or the object's origin without one, taken from local space to
    // the world and then to the screen.
    const Vector3 onScreen =
        camera->WorldToScreenPoint(held->transform().TransformPoint(box != nullptr ? box->center : Vector3{}));
    reg->TapAt(onScreen.x, onScreen.y);
    co_await WaitForSeconds{0.5f};

    if (payByCard) {
        for (const char key : std::string("25.00")) {
            // The view points at the loop's own character, which stays alive in the coroutine's
            // frame until the next key.
            reg->CardButton(std::string_view(&key, 1));
            co_await WaitForSeconds{0.25f};
        }
        co_return;
    }
    // Counted out largest first, the way a cashier does; the flights land one by one.
    Cents left = reg->payment.change;
    // Takes each denomination as often as it fits before moving to the next, which relies on
    // kDenominations running from largest to smallest. With notes of 5 and 1, a change of 7 would
    // go out as 5, 1, 1.
    for (const Denomination& note : kDenominations) {
        while (left >= note.cents) {
            reg->CashButton(note.dollars());
            left -= note.cents;
            co_await WaitForSeconds{0.25f};
        }
    }
}

namespace {

void BuildRegisterPreview(Scene& scene, bool card)
{
    BuildShopRoomScene(scene);
    RegisterPreview& preview = *scene.CreateGameObject("RegisterPreview").AddComponent<RegisterPreview>();
    GameObject* reg = scene.Find("CashRegisterHandler");
    GameObject* day = scene.Find("GameplayController");
    preview.reg = reg != nullptr ? reg->GetComponent<CashRegisterHandler>() : nullptr;
    preview.day = day != nullptr ? day->GetComponent<GameplayController>() : nullptr;
    preview.payByCard = card;
}

} // namespace

void BuildShopRegisterCashScene(Scene& scene) { BuildRegisterPreview(scene, false); }
void BuildShopRegisterCardScene(Scene& scene) { BuildRegisterPreview(scene, true); }

} // namespace bd
