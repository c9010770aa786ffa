#pragma once
#include <memory>
#include <vector>

#include "platform/engine/Component.h"

namespace bd {

class Activatable;
class GameObject;
class GroomedHead;
class Material;
class MultiAimConstraint;
class NavMeshAgent;
class Renderer;
class SofaSittingHandler;
class ThirdPersonCharacter;
class Transform;

// Where a customer's visit stands, in the order a visit goes.
enum class VisitStage {
    Held,        // a fresh copy, waiting for the day controller to send it in
    Arriving,    // walking in to its sofa
    TakingPoint, // inside its own sofa's trigger, walking to its exact point
    OnSofa,      // sitting on its point, selectable, waiting to be picked
    ToChair,     // picked: walking to its barber seat
    InChair,     // vanished into the chair model while it is groomed
    Queueing,    // groomed: back in the shop, in the register's queue
    Leaving,     // paid: walking out of the shop
    Gone,        // out of the door for good
    Strolling,   // a passer-by of the look-book scenes: walks where it is sent, never sits
};

// A customer's visit: walks in to its sofa, takes its exact point and sits, waits to be
// picked by the player, walks to a free barber seat and vanishes into the chair model,
// comes back when groomed, queues at the register, pays and walks out, vanishing
// outside. It steers the navigation agent, hands the walking to ThirdPersonCharacter
// and turns the head. The day controller copies the template and sets the sofa, point
// and target; the working area, the register and the interaction step call the rest.
class AICharacterControl : public Component {
public:
    static constexpr float kSelectableRange = 3.0f;
    static constexpr float kHeadAimStep = 0.05f; // weight per frame
    static constexpr int kMaskColours = 4;

    NavMeshAgent* agent = nullptr;
    ThirdPersonCharacter* character = nullptr;
    Transform* target = nullptr;
    int CharacterValue = 0; // body type, shown again by the chair model
    int LegValue = 0;       // legs, shown again by the chair model
    std::vector<std::shared_ptr<Material>> clothes;
    float cashValue = 0.0f;
    int paymentMode = 0; // 0 cash, 1 card
    GameObject* CardObject = nullptr;
    GameObject* CashObject = nullptr;
    MultiAimConstraint* myHeadRig = nullptr;
    // Wears the clothing on material slot 1; without it, the first child's skinned mesh.
    Renderer* clothedBody = nullptr;
    // The head's pieces; it takes the chair's look when the work is done.
    GroomedHead* groomedHead = nullptr;
    SofaSittingHandler* sofa = nullptr;
    int sittingPoint = -1;
    VisitStage stage = VisitStage::Held;
    int seatIndex = -1;
    bool changingHeadValue = false;
    float valueToChange = 0.0f;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    // The day controller sends a held copy in.
    void SendIn() { stage = VisitStage::Arriving; }
    // Sat on its sofa point at some time this visit (it may have got up since).
    bool hasSat() const;
    // Paid and on its way out, or already gone.
    bool goingOut() const { return stage == VisitStage::Leaving || stage == VisitStage::Gone; }

    // The player picked this customer on the sofa.
    void CustomerSelected();
    // The grooming is over: back from the chair to the register queue.
    void SetAfterDone();
    // First in the queue with the player at the register: hold out cash or card.
    void SetInCash();
    void CashGiven();
    // Paid: out of the shop.
    void AfterCash();
    // Let go from the chair without being groomed: out of the shop, unpaid, not queued.
    void LeaveWithoutPaying();
    // Turns the head towards its aim sources (1) or back (0); held within 0..1.
    void SetRigValue(int value);
    // Out of the door for good: switched off, and its body is released.
    bool leftForGood() const { return stage == VisitStage::Gone; }

private:
    Activatable* activatable() const;
    void SetRange(float range) const;
    void RandomiseLooks();
    void StepHeadAim();
    // What the player did to the chair's head shows on this customer from now on.
    void TakeChairsLook();
    void LeaveForGood();
    bool InChairOrLater() const;

    bool startedOnce_ = false;
};

} // namespace bd
