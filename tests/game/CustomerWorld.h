/*
 * Builds a small shop scene for customer tests and gives them handles to its parts. SetUp works in
 * dependency order: the floor and its navigation mesh come first, then the working area that the
 * seats register with, then the register queue, whose first point goes into the customer template.
 * A test then places customers with AddCustomer and advances the engine with Step or RunUntil. The
 * scene's objects belong to the engine, so the pointers kept here are only views into it.
 */
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "game/customers/AICharacterControl.h"
#include "game/register/CashRegisterHandler.h"
#include "game/grooming/SeatHandling.h"
#include "game/customers/SeatPlaceHandler.h"
#include "game/customers/SofaSittingHandler.h"
#include "game/customers/StyleHandler.h"
#include "game/grooming/WorkingAreaController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Random.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "scenes/customers/ShopCustomers.h"
#include "tests/support/FrameTime.h"

namespace bd::test {

// A bare 12 x 12 m room with what a customer's visit touches: a floor it stands and
// walks on, two three-point sofas in the west with their "Sofa" triggers, two barber
// seats in the north with "SeatCollider" places and chair models, the register's queue
// in the east, and the real customer template (model, animator, agent, body).
class CustomerWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fixed seed gives each test the same random sequence, so a visit plays out the same way
        // from run to run. It is set before anything in the scene can draw a number.
        Random::InitState(11);
        Scene& scene = engine.activeScene();
        GameObject& floor = scene.CreateGameObject("Floor");
        // The box is 0.2 m thick and centred at -0.1, so its top lies at y = 0, level with the
        // rectangle given to the navigation mesh below.
        floor.transform().setPosition({0.0f, -0.1f, 0.0f});
        floor.AddComponent<BoxCollider>()->size = {12.0f, 0.2f, 12.0f};
        NavMeshSource source;
        source.AddFloorRectangle({-6.0f, 0.0f, -6.0f}, {6.0f, 0.0f, 6.0f});
        surface = scene.CreateGameObject("Navigation").AddComponent<NavMeshSurface>();
        // A fatal failure here leaves SetUp early with the later pointers still null; GoogleTest
        // then skips the test body, so no test runs on a half-built room.
        ASSERT_TRUE(surface->Build(source)) << surface->lastError();

        // Must exist before the loop that calls AddSeat, which appends to this controller's seat
        // lists.
        area = scene.CreateGameObject("WorkingArea").AddComponent<WorkingAreaController>();
        for (int i = 0; i < 3; ++i) {
            area->otherBeforepaintColor.push_back(Material::Create(ShaderKind::Lit));
            area->otherAfterpaintColor.push_back(Material::Create(ShaderKind::Lit));
        }
        for (int i = 0; i < 2; ++i) {
            // The sofas stand at z = -3 and z = 1, the seats below at x = -1.5 and x = 1.5.
            sofas[static_cast<std::size_t>(i)] = &AddSofa("Sofa" + std::to_string(i), {-4.0f, 0.0f, -3.0f + 4.0f * static_cast<float>(i)});
            AddSeat(i, {-1.5f + 3.0f * static_cast<float>(i), 0.0f, 4.0f});
        }
        queue = scene.CreateGameObject("Register").AddComponent<CashRegisterHandler>();
        for (int i = 0; i < 3; ++i) {
            // The points run south from z = 1 through 0 to -1, with index 0 the northernmost.
            queue->PointForQue.push_back(&Marker("Queue" + std::to_string(i), {4.0f, 0.0f, 1.0f - static_cast<float>(i)}));
        }
        outside = &Box("Outside", "outside", {5.0f, 1.0f, -5.0f}, {1.0f, 2.0f, 1.0f}).transform();
        view = &Marker("View", {0.0f, 1.6f, 0.0f});
        // Reads PointForQue[0], so the queue must already be filled.
        customerTemplate = &AddCustomerTemplate(scene, view, &queue->PointForQue[0]->gameObject().transform());
    }

    // A copy sent to `point` of `sofa`, as the day controller sends one.
    AICharacterControl& AddCustomer(Vector3 at, int sofa = 0, int point = 0)
    {
        // The sofa, point and target are all set before the copy is activated and sent in, so the
        // customer has its destination by the time SendIn runs. Two customers on the same sofa
        // need different `point` values, because nothing here looks for a free one.
        GameObject& copy = Instantiate(*customerTemplate, at, Quaternion{});
        auto& customer = *copy.GetComponent<AICharacterControl>();
        SofaSittingHandler& handler = *sofas[static_cast<std::size_t>(sofa)];
        // Despite its name, the flag is turned on for the point this customer is given; AddSofa
        // starts all three at false.
        handler.availablePoint[static_cast<std::size_t>(point)] = true;
        customer.sofa = &handler;
        customer.sittingPoint = point;
        customer.target = &handler.transform();
        copy.SetActive(true);
        customer.SendIn();
        return customer;
    }

    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            engine.Step(kFrame);
        }
    }
    // Steps until `done` holds; false (with a failure) after `limit` seconds.
    bool RunUntil(const std::function<bool()>& done, float limit = 40.0f)
    {
        // The condition is tested before each step, so one that already holds costs no frame. The
        // limit is simulated time turned into a frame count, not wall-clock time.
        for (int frame = 0; frame < static_cast<int>(limit / kFrame); ++frame) {
            if (done()) {
                return true;
            }
            Step();
        }
        // Recorded as a non-fatal failure, so the caller decides whether to go on; wrap the call
        // in ASSERT_TRUE when later lines depend on the condition.
        ADD_FAILURE() << "still waiting after " << limit << " s";
        return false;
    }
    bool SitDown(AICharacterControl& customer) { return RunUntil([&] { return customer.stage == VisitStage::OnSofa; }); }

    Collider& TriggerOf(Component& component) { return *component.GetComponent<Collider>(); }
    // Seat numbers index the controller's lists directly. This works because AddSeat adds one
    // entry to SeatPoint and one to CharacterOnSeat per call, in the same order.
    SeatPlaceHandler& Place(int seat) { return *area->SeatPoint[static_cast<std::size_t>(seat)]->gameObject().GetComponent<SeatPlaceHandler>(); }
    SeatHandling& Chair(int seat) { return *area->CharacterOnSeat[static_cast<std::size_t>(seat)]->GetComponent<SeatHandling>(); }

    Engine engine;
    NavMeshSurface* surface = nullptr;
    WorkingAreaController* area = nullptr;
    CashRegisterHandler* queue = nullptr;
    std::array<SofaSittingHandler*, 2> sofas{};
    Transform* outside = nullptr;
    Transform* view = nullptr;
    const Prefab* customerTemplate = nullptr;

private:
    Transform& Marker(const std::string& name, Vector3 at)
    {
        GameObject& object = engine.activeScene().CreateGameObject(name);
        object.transform().setPosition(at);
        return object.transform();
    }
    GameObject& Box(const std::string& name, const std::string& tag, Vector3 at, Vector3 size)
    {
        GameObject& object = engine.activeScene().CreateGameObject(name);
        object.setTag(tag);
        object.transform().setPosition(at);
        auto& box = *object.AddComponent<BoxCollider>();
        box.size = size;
        box.isTrigger = true;
        return object;
    }
    SofaSittingHandler& AddSofa(const std::string& name, Vector3 at)
    {
        // Lifting the 2 m high trigger by 1 m makes it reach from the floor to y = 2.
        GameObject& trigger = Box(name, "Sofa", at + Vector3{0.0f, 1.0f, 0.0f}, {1.6f, 2.0f, 2.2f});
        auto& sofa = *trigger.AddComponent<SofaSittingHandler>();
        for (int i = 0; i < 3; ++i) {
            // For the sofa at z = -3 the points fall at z = -3.6, -3.0 and -2.4, all within the
            // trigger, which spans -4.1 to -1.9.
            Transform& point = Marker(name + "Point" + std::to_string(i), at + Vector3{-0.3f, -0.0f, -0.6f + 0.6f * static_cast<float>(i)});
            // A quarter turn about y points local +z toward +x, from the western sofas into the
            // room.
            point.setRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
            sofa.sittingPoints.push_back(&point);
        }
        sofa.availablePoint.assign(3, false);
        return sofa;
    }
    void AddSeat(int index, Vector3 at)
    {
        GameObject& trigger = Box("Seat" + std::to_string(index), "SeatCollider", at + Vector3{0.0f, 1.0f, 0.0f}, {1.2f, 2.0f, 1.2f});
        auto& place = *trigger.AddComponent<SeatPlaceHandler>();
        // Must match the position this seat takes in the controller's lists; SetUp ensures it by
        // calling with 0, then 1.
        place.SeatIndex = index;
        GameObject& sparkle = engine.activeScene().CreateGameObject("Sparkle", &trigger.transform());
        place.placeParticles = sparkle.AddComponent<ParticleSystem>();
        sparkle.SetActive(false);
        area->SeatPoint.push_back(&trigger.transform());

        GameObject& chair = engine.activeScene().CreateGameObject("Chair" + std::to_string(index));
        auto& seat = *chair.AddComponent<SeatHandling>();
        chair.AddComponent<StyleHandler>();
        seat.ThickCharacter = &engine.activeScene().CreateGameObject("Body", &chair.transform());
        for (int legs = 0; legs < 2; ++legs) {
            seat.thicklegs.push_back(&engine.activeScene().CreateGameObject("Legs" + std::to_string(legs), &chair.transform()));
        }
        // The chair model starts hidden, as the sparkle does, so a test can tell when a customer's
        // visit brings it up.
        chair.SetActive(false);
        area->CharacterOnSeat.push_back(&chair);
    }
};

} // namespace bd::test
