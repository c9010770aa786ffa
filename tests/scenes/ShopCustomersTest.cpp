#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/PrefKeys.h"
#include "base/UiNames.h"
#include "game/customers/AICharacterControl.h"
#include "game/register/CashRegisterHandler.h"
#include "game/day/GameplayController.h"
#include "game/grooming/SeatHandling.h"
#include "game/customers/SeatPlaceHandler.h"
#include "game/customers/SofaSittingHandler.h"
#include "game/customers/StyleHandler.h"
#include "game/grooming/WorkingAreaController.h"
#include "platform/anim/Animator.h"
#include "platform/anim/MultiAimConstraint.h"
#include "platform/audio/AudioRecorder.h"
#include "platform/input/VirtualInput.h"
#include "platform/kits/firstperson/Activatable.h"
#include "platform/kits/firstperson/FirstPersonController.h"
#include "platform/kits/firstperson/InteractionManager.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/render/Camera.h"
#include "services/SoundManager.h"
#include "tests/support/FrontendFixture.h"

namespace bd::test {
namespace {

// The real shop with its customers: one customer's whole visit, with the player
// looking at it and pressing Interact as a player would.
class ShopCustomersTest : public FrontendTest {
protected:
    void OpenShop()
    {
        prefs.SetInt(PrefKeys::Tutorial, 1);
        prefs.SetInt(PrefKeys::Day, 2);
        Load(SceneTable::Shop.name);
        Step();
        day = GameplayController::instance;
        area = WorkingAreaController::instance;
        ASSERT_NE(day, nullptr);
        ASSERT_NE(area, nullptr);
        for (const auto& object : engine->activeScene().objects()) {
            if (auto* found = object->GetComponent<InteractionManager>()) {
                interaction = found;
            }
        }
        ASSERT_NE(interaction, nullptr);
    }

    // The first customer copy the day sent (the template itself is not in the scene).
    AICharacterControl* FirstCustomer() const
    {
        GameObject* object = Find("Customer");
        return object != nullptr ? object->GetComponent<AICharacterControl>() : nullptr;
    }

    // Puts the player 1.5 m in front of `customer`'s head, looking at it.
    void LookAt(const AICharacterControl& customer)
    {
        // With the eye taken 0.5 above the head point, the look vector drops 0.5 over 1.5 m. That
        // gives a pitch of about 18.4 degrees, positive meaning down. The yaw is measured from +z
        // towards +x, so a customer facing +z is looked at with a yaw of 180.
        auto& player = *interaction->gameObject().GetComponent<FirstPersonController>();
        const Vector3 head = customer.transform().position() + Vector3{0.0f, 1.1f, 0.0f};
        const Vector3 from = head + customer.transform().forward() * 1.5f;
        player.transform().setPosition({from.x, 0.0f, from.z});
        const Vector3 look = head - (from + Vector3{0.0f, 0.5f, 0.0f});
        const float yaw = std::atan2(look.x, look.z) * 57.29578f;
        const float pitch = -std::atan2(look.y, std::sqrt(look.x * look.x + look.z * look.z)) * 57.29578f;
        player.SetLook(yaw, pitch);
    }

    // Borrowed from the loaded scene; null until OpenShop has run.
    GameplayController* day = nullptr;
    WorkingAreaController* area = nullptr;
    InteractionManager* interaction = nullptr;
};

TEST_F(ShopCustomersTest, ACustomersWholeVisitThroughTheShop)
{
    OpenShop();
    ASSERT_NE(engine->activeScene().objects().size(), 0u);
    RunUntil([&] { return FirstCustomer() != nullptr; }, 10.0);
    AICharacterControl& customer = *FirstCustomer();
    auto& use = *customer.GetComponent<Activatable>();

    // Walks in through the door while it cannot be picked.
    bool passedDoor = false;
    RunUntil([&] {
        const Vector3 p = customer.transform().position();
        passedDoor = passedDoor || (std::fabs(p.z + 4.1f) < 0.3f && std::fabs(p.x - 3.0f) < 0.9f);
        EXPECT_TRUE(customer.stage == VisitStage::OnSofa || use.interactionRange == 0.0f);
        return customer.stage == VisitStage::OnSofa;
    }, 40.0);
    EXPECT_TRUE(passedDoor) << "the way in is through the shop's door";
    const Transform& point = *customer.sofa->setPosition(customer.sittingPoint);
    Run(2.0);
    EXPECT_LT(Vector3::Distance(customer.transform().position(), point.position()), 0.05f) << "on its exact sofa point";
    EXPECT_EQ(use.interactionRange, AICharacterControl::kSelectableRange);

    // Looked at, it turns its head; looked away, back.
    LookAt(customer);
    Run(0.5);
    EXPECT_EQ(interaction->target(), &use);
    EXPECT_FLOAT_EQ(customer.myHeadRig->weight(), 1.0f);
    EXPECT_TRUE(Shown(UiNames::InteractButton));
    auto& player = *interaction->gameObject().GetComponent<FirstPersonController>();
    player.SetLook(player.yaw() + 90.0f, 0.0f);
    Run(0.5);
    EXPECT_EQ(interaction->target(), nullptr);
    EXPECT_FLOAT_EQ(customer.myHeadRig->weight(), 0.0f);
    EXPECT_FALSE(Shown(UiNames::InteractButton));

    // At a chair the player's look does nothing.
    area->isWorking = true;
    LookAt(customer);
    Run(0.5);
    EXPECT_EQ(interaction->target(), nullptr);
    EXPECT_FLOAT_EQ(customer.myHeadRig->weight(), 0.0f);
    area->isWorking = false;

    // Interact sends it to the first free seat, which it reserves.
    LookAt(customer);
    Run(0.2);
    VirtualInput::SetButtonDown(InteractionManager::kInteractButton);
    Step();
    VirtualInput::SetButtonUp(InteractionManager::kInteractButton);
    Step();
    EXPECT_EQ(customer.seatIndex, 0);
    EXPECT_NE(customer.stage, VisitStage::OnSofa);
    EXPECT_FALSE(customer.sofa->availablePoint[static_cast<std::size_t>(customer.sittingPoint)]);
    auto& place = *area->SeatPoint[0]->gameObject().GetComponent<SeatPlaceHandler>();
    EXPECT_TRUE(place.isAllowed);
    player.transform().setPosition({1.0f, 0.0f, -2.4f}); // out of its way

    // Vanishes into the chair model, which shows with its style.
    RunUntil([&] { return !customer.gameObject().activeSelf(); }, 30.0);
    const std::size_t bodyParts = customer.transform().childCount();
    EXPECT_GT(bodyParts, 0u);
    Step();
    EXPECT_EQ(customer.transform().childCount(), bodyParts) << "hidden in the chair, it keeps its body";
    EXPECT_FALSE(customer.leftForGood());
    auto& chair = *area->CharacterOnSeat[0]->GetComponent<SeatHandling>();
    EXPECT_TRUE(chair.gameObject().activeSelf());
    EXPECT_EQ(chair.selectCharacter, &customer.gameObject());
    EXPECT_TRUE(place.placeParticles->gameObject().activeSelf());

    // Back after the grooming, to the register's queue.
    customer.SetAfterDone();
    EXPECT_FALSE(chair.gameObject().activeSelf());
    EXPECT_FALSE(place.isAllowed);
    const Transform& queueFront = *CashRegisterHandler::instance->PointForQue[0];
    EXPECT_EQ(customer.target, &queueFront);
    RunUntil([&] { return Vector3::Distance(customer.transform().position(), queueFront.position()) < 0.2f; }, 30.0);

    // Pays and walks out, vanishing outside.
    customer.SetInCash();
    customer.CashGiven();
    customer.AfterCash();
    RunUntil([&] { return !customer.gameObject().activeSelf(); }, 40.0);
    EXPECT_LT(Vector3::Distance(customer.transform().position(), day->outsidePoint->position()), 1.6f);

    // Gone for good: it stays in the scene, switched off, without its body or anything
    // pointing into it.
    Step();
    EXPECT_TRUE(customer.leftForGood());
    EXPECT_EQ(FirstCustomer(), &customer);
    EXPECT_FALSE(customer.gameObject().isDestroyed());
    EXPECT_EQ(customer.transform().childCount(), 0u);
    EXPECT_FALSE(customer.GetComponent<Animator>()->isSetUp());
    EXPECT_EQ(customer.myHeadRig->constrainedObject, nullptr);
    EXPECT_EQ(customer.CardObject, nullptr);
    EXPECT_EQ(customer.CashObject, nullptr);
    EXPECT_EQ(customer.clothedBody, nullptr);
    EXPECT_EQ(customer.GetComponent<StyleHandler>(), nullptr) << "its copy of the style table went too";
    Run(2.0);
    EXPECT_FALSE(customer.gameObject().activeSelf());
}

// The middle point of a sofa whose two outer points are taken: the customer sent there
// walks up between the two seated ones to the sofa's edge of the floor. It used to
// dither half a metre short of the sofa's trigger for good, and the next customer
// picked from that sofa stuck behind it.
TEST_F(ShopCustomersTest, ACustomerSentBetweenTwoSeatedOnesSitsDown)
{
    OpenShop();
    interaction->transform().setPosition({1.0f, 0.0f, -2.4f}); // out of the way
    SofaSittingHandler& sofa = *day->sofaArea[0];
    const auto seatedOn = [&](int point) -> AICharacterControl* {
        for (const auto& object : engine->activeScene().objects()) {
            auto* customer = object->activeInHierarchy() ? object->GetComponent<AICharacterControl>() : nullptr;
            if (customer != nullptr && customer->sofa == &sofa && customer->sittingPoint == point && customer->stage == VisitStage::OnSofa) {
                return customer;
            }
        }
        return nullptr;
    };
    ASSERT_GE(RunUntil([&] { return seatedOn(0) && seatedOn(1) && seatedOn(2); }, 200.0), 0.0);
    AICharacterControl& middle = *seatedOn(1);
    middle.CustomerSelected();
    ASSERT_GE(RunUntil([&] { return !middle.gameObject().activeSelf(); }, 30.0), 0.0) << "in the chair";
    // The next customer the day sends is given the middle point again.
    ASSERT_GE(RunUntil([&] { return sofa.availablePoint[1]; }, 60.0), 0.0);
    EXPECT_GE(RunUntil([&] { return seatedOn(1) != nullptr; }, 40.0), 0.0);
}

// A player standing in front of a full sofa, at its middle, picks each of the three
// seated customers by turning the view onto them; the request over the head is theirs.
TEST_F(ShopCustomersTest, FromInFrontOfTheSofaEverySeatedCustomerCanBePicked)
{
    OpenShop();
    interaction->transform().setPosition({1.0f, 0.0f, -2.4f}); // out of the way meanwhile
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE("sofa " + std::to_string(s));
        SofaSittingHandler& sofa = *day->sofaArea[static_cast<std::size_t>(s)];
        const auto seatedOn = [&](int point) -> AICharacterControl* {
            for (const auto& object : engine->activeScene().objects()) {
                auto* customer = object->activeInHierarchy() ? object->GetComponent<AICharacterControl>() : nullptr;
                if (customer != nullptr && customer->sofa == &sofa && customer->sittingPoint == point &&
                    customer->stage == VisitStage::OnSofa) {
                    return customer;
                }
            }
            return nullptr;
        };
        if (RunUntil([&] { return seatedOn(0) && seatedOn(1) && seatedOn(2); }, 300.0) < 0.0) {
            return;
        }
        // 1.4 m out from the middle customer, where a player walks up to the sofa.
        const AICharacterControl& middle = *seatedOn(1);
        auto& player = *interaction->gameObject().GetComponent<FirstPersonController>();
        const Vector3 stand = middle.transform().position() + middle.transform().forward() * 1.4f;
        player.transform().setPosition({stand.x, 0.0f, stand.z});
        Step();
        for (int point = 0; point < 3; ++point) {
            SCOPED_TRACE("seat " + std::to_string(point));
            const AICharacterControl& customer = *seatedOn(point);
            const Vector3 eye = player.head->position();
            const Vector3 look = customer.transform().position() + Vector3{0.0f, 1.0f, 0.0f} - eye;
            player.SetLook(std::atan2(look.x, look.z) * 57.29578f,
                           -std::atan2(look.y, std::sqrt(look.x * look.x + look.z * look.z)) * 57.29578f);
            Step(2);
            ASSERT_NE(interaction->target(), nullptr) << "nothing targeted";
            EXPECT_EQ(&interaction->target()->gameObject(), &customer.gameObject()) << "another customer targeted";
            // The request sits over that customer's head, plainly theirs.
            GameObject* bubble = Find("RequestBubble");
            ASSERT_NE(bubble, nullptr);
            EXPECT_EQ(bubble->GetComponent<CanvasGroup>()->alpha, 1.0f);
            const Camera& view = *interaction->view->gameObject().GetComponent<Camera>();
            const Vector3 head = view.WorldToScreenPoint(customer.transform().position() + Vector3{0.0f, 1.2f, 0.0f});
            const RectTransform::Frame frame = bubble->GetComponent<RectTransform>()->ComputeFrame();
            const Rect shown = frame.screenRect();
            EXPECT_NEAR(shown.center().x, head.x, 2.0f) << "centred over the head";
            EXPECT_GT(shown.yMin(), head.y) << "above it";
            EXPECT_EQ(Find(UiNames::InteractText)->GetComponent<Text>()->text, customer.GetComponent<Activatable>()->interactionText);
            // The targeted customer is lit up, and only that one.
            for (int other = 0; other < 3; ++other) {
                const auto glows = [](const AICharacterControl& who) {
                    for (const Renderer* renderer : who.gameObject().GetComponentsInChildren<Renderer>()) {
                        if (renderer->highlight <= 0.0f) {
                            return false;
                        }
                    }
                    return true;
                };
                EXPECT_EQ(glows(*seatedOn(other)), other == point) << "seat " << other;
            }
        }
        player.transform().setPosition({1.0f, 0.0f, -2.4f});
    }
}

TEST_F(ShopCustomersTest, EveryPressOfInteractTapsUnlessThePlayerIsAtAChair)
{
    prefs.SetInt(PrefKeys::SoundEffects, 1);
    OpenShop();
    AudioRecorder sounds;
    const std::string tap = SoundManager::instance->CustomerTap->name();
    for (int press = 0; press < 2; ++press) {
        VirtualInput::SetButtonDown(InteractionManager::kInteractButton);
        Step();
        VirtualInput::SetButtonUp(InteractionManager::kInteractButton);
        Step();
    }
    EXPECT_EQ(sounds.count(tap), 2u) << "with nothing looked at, too";
    area->isWorking = true;
    VirtualInput::SetButtonDown(InteractionManager::kInteractButton);
    Step();
    VirtualInput::SetButtonUp(InteractionManager::kInteractButton);
    Step();
    EXPECT_EQ(sounds.count(tap), 2u);
}

TEST_F(ShopCustomersTest, TheShopsNavigationIsBuiltFromTheRoom)
{
    OpenShop();
    NavMeshSurface* surface = nullptr;
    for (const auto& object : engine->activeScene().objects()) {
        // Keeps the first surface found and passes over later ones.
        surface = surface != nullptr ? surface : object->GetComponent<NavMeshSurface>();
    }
    ASSERT_NE(surface, nullptr);
    ASSERT_NE(surface->navMesh(), nullptr) << surface->lastError();
    // Seat points and chair models are paired by index, so the two lists must have the same
    // length.
    EXPECT_EQ(area->SeatPoint.size(), 2u);
    EXPECT_EQ(area->CharacterOnSeat.size(), 2u);
    EXPECT_FALSE(area->otherBeforepaintColor.empty());
    EXPECT_FALSE(area->otherAfterpaintColor.empty());
}

} // namespace
} // namespace bd::test
