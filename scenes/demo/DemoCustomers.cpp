/*
 * Puts two animated people into the demo room, both copied from one customer model. PlaceCustomer
 * makes a copy, hides the optional parts, shows the chosen body and legs, dresses them and sets up
 * the Animator. AddDemoCustomers then adds what differs: the walker gets root motion and a
 * steering component, the greeter a beard, a head that follows `lookAt` and blinking eyes.
 */
#include "scenes/demo/DemoCustomers.h"

#include <memory>
#include <string>

#include "game/customers/PersonLook.h"
#include "platform/anim/Animator.h"
#include "platform/anim/MultiAimConstraint.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/Model.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "scenes/customers/PeopleTable.h"
#include "scenes/customers/PersonParts.h"
#include "scenes/grooming/GroomHead.h"

namespace bd {
namespace {

// Walks forward by the walk's root motion and steers itself, so it goes round a circle.
class DemoWalker : public Component {
public:
    // Worked out: 16.6 degrees is about 0.29 radians, and 1.1 / 0.29 gives a radius of 3.8 m. A
    // higher value tightens the circle.
    float degreesPerSecond = 16.6f; // the walk covers 1.1 m/s: a circle of 3.8 m
    void Update() override
    {
        // The third argument is a damping time, so the walk eases in rather than starting at full
        // speed.
        GetComponent<Animator>()->SetFloat("Forward", 1.0f, 0.1f, Time::deltaTime());
        transform().Rotate({0.0f, degreesPerSecond * Time::deltaTime(), 0.0f});
    }
};

// Closes the eyes (blend shape 0) for a moment every few seconds.
class DemoBlinker : public Component {
public:
    // Must be set before the first Update, which uses it without a check.
    SkinnedMeshRenderer* eyes = nullptr;
    void Update() override
    {
        clock_ += Time::deltaTime();
        const float cycle = 2.6f;
        // Takes the remainder of the clock by cutting off whole cycles. At 7.7 s two cycles (5.2
        // s) are gone, which leaves 2.5; that is past 2.45, so the eyes are shut. At 6.0 s the
        // phase is 0.8 and they are open.
        const float phase = clock_ - cycle * static_cast<float>(static_cast<int>(clock_ / cycle));
        eyes->SetBlendShapeWeight(0, phase > cycle - 0.15f ? 100.0f : 0.0f);
    }

private:
    float clock_ = 0.0f;
};

// A customer of the people table: its build, skin, face, hair colour and height.
GameObject& PlaceCustomer(Scene& scene, const std::shared_ptr<const Model>& model, const Appearance& look, int legs,
                          const char* shirt)
{
    GameObject& customer = model->Instantiate(scene);
    Transform& armature = *customer.transform().Find("Armature");
    // Hides every variant first, so that only the parts chosen below show; a name the model lacks
    // is skipped.
    for (const char* part : {"Body0", "Body1", "Body2", "Legs0", "Legs1", "Beard", "ShortBeard", "Card", "Cash", "ClothingSwatches"}) {
        if (Transform* node = armature.Find(part)) {
            node->gameObject().SetActive(false);
        }
    }
    const std::string bodyName = "Body" + std::to_string(look.body);
    if (Transform* node = armature.Find(bodyName)) {
        node->gameObject().SetActive(true);
        auto* renderer = node->gameObject().GetComponent<SkinnedMeshRenderer>();
        // Works on a list of the slots and sets it back whole. If no material bears the shirt's
        // name, the body keeps the clothing it came with.
        auto slots = renderer->materials();
        for (const auto& material : model->materials()) {
            if (material->name() == shirt && slots.size() > 1) {
                slots[1] = material; // slot 1 is the clothing
            }
        }
        renderer->setMaterials(std::move(slots));
    }
    if (Transform* node = armature.Find("Legs" + std::to_string(legs))) {
        node->gameObject().SetActive(true);
    }
    if (Transform* hair = armature.Find("Hair"); hair != nullptr && look.hair != nullptr) {
        hair->gameObject().GetComponent<SkinnedMeshRenderer>()->setMaterial(look.hair);
    }
    auto& person = *customer.AddComponent<PersonLook>();
    // The look is fitted to this copy's parts first; Wear then has something to dress.
    FitPersonLook(person, customer, GroomHead{}, LookWearer::Walker);
    person.Wear(look);
    auto* animator = customer.AddComponent<Animator>();
    // The clip pointer shares ownership of the model while pointing at the clip list inside it, so
    // the clips live as long as the animator needs them and are not copied.
    animator->Setup(std::make_shared<const AnimatorController>(MakeCharacterController()),
                    std::shared_ptr<const std::vector<AnimationClip>>(model, &model->clips()));
    return customer;
}

} // namespace

void AddDemoCustomers(Scene& scene, Transform& lookAt)
{
    const std::shared_ptr<const Model> model = ModelCache::Get("models/customer.glb");
    PeopleWardrobe people(LoadPeople(), *model);

    GameObject& walker = PlaceCustomer(scene, model, people.Pick(), 1, "ShirtRed");
    walker.transform().SetPositionAndRotation({1.6f, 0.0f, -3.45f}, Quaternion::Euler(0.0f, 245.0f, 0.0f));
    // Without root motion the walker would only turn on the spot, as DemoWalker changes nothing
    // but its rotation.
    walker.GetComponent<Animator>()->applyRootMotion = true;
    walker.AddComponent<DemoWalker>();

    GameObject& greeter = PlaceCustomer(scene, model, people.Pick(), 0, "ShirtTeal");
    greeter.transform().SetPositionAndRotation({-0.9f, 0.0f, -2.6f}, Quaternion::Euler(0.0f, 160.0f, 0.0f));
    // PlaceCustomer has hidden all beards, so this must come after it.
    if (Transform* beard = greeter.transform().Find("Armature/Beard")) {
        beard->gameObject().SetActive(true);
    }
    auto* aim = greeter.AddComponent<MultiAimConstraint>();
    // The path has to match the model's bone names from the customer's root down to the head.
    aim->constrainedObject = greeter.transform().Find("Armature/Hips/Spine/Chest/Neck/Head");
    aim->maxAngle = 50.0f;
    aim->sources = {{&lookAt, 1.0f}};
    auto* blinker = greeter.AddComponent<DemoBlinker>();
    blinker->eyes = greeter.transform().Find("Armature/Eyes")->gameObject().GetComponent<SkinnedMeshRenderer>();
}

} // namespace bd
