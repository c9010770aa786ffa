#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/VectorExpect.h"

namespace bd::test {

constexpr float kFixedStep = 0.02f;

// Writes "<object> enter <other>" / "<object> exit <other>" for every trigger call.
class TriggerJournal : public Component {
public:
    explicit TriggerJournal(std::vector<std::string>& journal) : journal_(journal) {}
    void OnTriggerEnter(Collider& other) override { journal_.push_back(name() + " enter " + other.name()); }
    void OnTriggerExit(Collider& other) override { journal_.push_back(name() + " exit " + other.name()); }

private:
    std::vector<std::string>& journal_;
};

// A fresh engine stepping one fixed step per frame, and builders for simple scenes.
// The layer matrix and gravity are global, so each test starts and ends on the defaults.
class PhysicsScene : public ::testing::Test {
protected:
    PhysicsScene() { Physics::ResetSettings(); }
    ~PhysicsScene() override { Physics::ResetSettings(); }

    void Steps(int count)
    {
        for (int i = 0; i < count; ++i) {
            engine.Step(kFixedStep);
        }
    }

    GameObject& Object(const std::string& name, Vector3 position, int layer = 0)
    {
        GameObject& object = engine.activeScene().CreateGameObject(name);
        object.transform().setPosition(position);
        object.setLayer(layer);
        return object;
    }

    GameObject& Box(const std::string& name, Vector3 position, Vector3 size, int layer = 0, bool trigger = false)
    {
        GameObject& object = Object(name, position, layer);
        auto* box = object.AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return object;
    }

    GameObject& Floor(float y = 0.0f, int layer = 0)
    {
        return Box("Floor", {0.0f, y - 0.5f, 0.0f}, {40.0f, 1.0f, 40.0f}, layer);
    }

    // A dynamic ball with its body.
    Rigidbody& Ball(const std::string& name, Vector3 position, float radius = 0.25f, int layer = 0)
    {
        GameObject& object = Object(name, position, layer);
        object.AddComponent<SphereCollider>()->radius = radius;
        return *object.AddComponent<Rigidbody>();
    }

    // An upright kinematic capsule, like a walking customer.
    Rigidbody& Walker(const std::string& name, Vector3 position, int layer = 0)
    {
        GameObject& object = Object(name, position, layer);
        auto* capsule = object.AddComponent<CapsuleCollider>();
        capsule->radius = 0.3f;
        capsule->height = 1.8f;
        capsule->center = {0.0f, 0.9f, 0.0f};
        auto* body = object.AddComponent<Rigidbody>();
        body->isKinematic = true;
        return *body;
    }

    // Before the engine, so objects torn down with it can still write their exits.
    std::vector<std::string> journal;
    Engine engine{Engine::Settings{kFixedStep, 5, 1}};
};

} // namespace bd::test
