/*
 * Drives one customer through a visit as a state machine held in `stage`. Update walks the body to
 * `target` along the nav agent's planned velocity, while triggers, the player's choice and the end
 * of the work change the stage and the target. While the customer is in the chair its walking body
 * is switched off and the chair's model stands in; the body returns to queue or to leave. The
 * head's aim runs beside this, stepping towards a goal the payment methods set.
 */
#include "game/customers/AICharacterControl.h"

#include <cmath>

#include "game/register/CashRegisterHandler.h"
#include "game/day/GameplayController.h"
#include "game/grooming/GroomedHead.h"
#include "game/grooming/SeatHandling.h"
#include "game/customers/SeatPlaceHandler.h"
#include "game/customers/PersonLook.h"
#include "game/customers/SofaSittingHandler.h"
#include "game/customers/StyleHandler.h"
#include "game/customers/ThirdPersonCharacter.h"
#include "game/day/DayEvents.h"
#include "game/grooming/WorkingAreaController.h"
#include "platform/anim/Animator.h"
#include "platform/anim/MultiAimConstraint.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/kits/firstperson/Activatable.h"
#include "platform/math/Mathf.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace bd {

void AICharacterControl::Start()
{
    agent = GetComponentInChildren<NavMeshAgent>();
    character = GetComponent<ThirdPersonCharacter>();
    if (agent != nullptr) {
        // The body turns itself; the agent only plans and steers.
        agent->updateRotation = false;
    }
    RandomiseLooks();
    SetRange(0.0f);

    if (StyleHandler* style = GetComponent<StyleHandler>()) {
        if (const WorkingAreaController* area = WorkingAreaController::instance) {
            // The customer's own hair colour, when it has one; the shop's list otherwise.
            const PersonLook* person = GetComponent<PersonLook>();
            std::shared_ptr<Material> hair = person != nullptr && person->appearance.hair != nullptr
                                                 ? person->appearance.hair
                                                 : area->returnBeforeHairColor();
            style->SetPaintMaterialStarting(hair);
            // When returnPaintState() is false, the wanted material is the starting one, so the
            // hair has no second colour to reach.
            style->SetPaintMaterialRequired(style->returnPaintState() ? area->returnAfterHairColor() : hair);
        }
        if (style->returnMaskState()) {
            style->setMaskValue(Random::Range(0, kMaskColours));
        }
        // Comes after the materials and the mask colour are chosen, because initialising a style
        // applies its hair materials.
        style->InitilizeStyle();
        style->setMyInteactableString();
        // Kept as a copy here, so the price can still be read after LeaveForGood destroys the
        // style handler.
        cashValue = style->selected().cashValue;
    }
    // Gives 0 or 1, the upper bound being excluded: SetInCash shows the cash for 0 and the card
    // for 1.
    paymentMode = Random::Range(0, 2);
}

// Puts a random entry of `clothes` in material slot 1. Slot 0 is never touched, and a body with a
// single slot keeps its look. Without a set `clothedBody`, the first child's skinned mesh is used.
void AICharacterControl::RandomiseLooks()
{
    Renderer* body = clothedBody;
    if (body == nullptr && transform().childCount() > 0) {
        body = transform().GetChild(0).gameObject().GetComponentInChildren<SkinnedMeshRenderer>();
    }
    if (body == nullptr || clothes.empty()) {
        return;
    }
    std::vector<std::shared_ptr<Material>> slots = body->materials();
    if (slots.size() > 1) {
        slots[1] = clothes[static_cast<std::size_t>(Random::Range(0, static_cast<int>(clothes.size())))];
        body->setMaterials(std::move(slots));
    }
}

void AICharacterControl::Update()
{
    // Returns before StepHeadAim too, so a held customer's head does not turn either.
    if (stage == VisitStage::Held) {
        return;
    }
    if (stage == VisitStage::OnSofa) {
        if (character != nullptr) {
            character->Sit();
        }
    } else if (agent != nullptr && character != nullptr) {
        // Set again at each update, so other methods only have to change `target` to redirect the
        // walk.
        if (target != nullptr) {
            agent->SetDestination(target->position());
        }
        if (agent->remainingDistance() > agent->stoppingDistance) {
            character->Move(agent->desiredVelocity(), false, false);
        } else {
            if (target != nullptr) {
                transform().setRotation(target->rotation());
            }
            character->Move(Vector3::zero(), false, false);
            // Only an arrival in this stage leads to sitting; a customer reaching a chair or a
            // queue point just stands there. The range has been 0 since Start, so the player can't
            // select a customer before it sits.
            if (stage == VisitStage::TakingPoint) {
                stage = VisitStage::OnSofa;
                if (target != nullptr) {
                    character->SitOn(target->position());
                }
                SetRange(kSelectableRange);
            }
        }
    }
    StepHeadAim();
}

// Moves the rig's weight by a fixed step per update, not per second: with steps of 0.05, going
// from 0 to 1 takes twenty updates. A remainder of one step or less is set to the goal exactly,
// which also ends the stepping.
void AICharacterControl::StepHeadAim()
{
    if (!changingHeadValue || myHeadRig == nullptr) {
        return;
    }
    const float goal = Mathf::Clamp01(valueToChange);
    const float now = myHeadRig->weight();
    // A hair of slack so twenty steps of 0.05 land on the goal, not a frame later.
    constexpr float kSlack = 1e-4f;
    if (std::fabs(goal - now) <= kHeadAimStep + kSlack) {
        myHeadRig->setWeight(goal);
        changingHeadValue = false;
    } else {
        myHeadRig->setWeight(now + (goal > now ? kHeadAimStep : -kHeadAimStep));
    }
}

void AICharacterControl::OnTriggerEnter(Collider& other)
{
    GameObject& place = other.gameObject();
    // Once the stage is TakingPoint, touching a sofa again no longer changes the target. A
    // customer with no sofa assigned accepts whichever it enters first.
    if (place.CompareTag("Sofa") && (stage == VisitStage::Held || stage == VisitStage::Arriving)) {
        // Only its own sofa's trigger: its point on another sofa, walked through on the
        // way, may be another customer's, and two would then sit on one point.
        if (auto* entered = place.GetComponent<SofaSittingHandler>(); entered != nullptr && (sofa == nullptr || entered == sofa)) {
            stage = VisitStage::TakingPoint;
            target = entered->setPosition(sittingPoint);
        }
    }
    // The stage test matters when the body is switched back on beside the chair after the work:
    // without it, the seat's trigger could put the customer straight back in.
    if (place.CompareTag("SeatCollider") && !InChairOrLater()) {
        const auto* seat = place.GetComponent<SeatPlaceHandler>();
        // Only this customer's own seat: another taken seat on the way is walked past.
        if (seat != nullptr && seat->isAllowed && seat->SeatIndex == seatIndex) {
            stage = VisitStage::InChair;
            gameObject().SetActive(false);
            if (WorkingAreaController* area = WorkingAreaController::instance) {
                area->setCharacterOnSeat(&gameObject(), CharacterValue, LegValue, seatIndex);
            }
            if (seat->placeParticles != nullptr) {
                seat->placeParticles->gameObject().SetActive(true);
            }
        }
    }
    // Touching this trigger counts only on the way out, so crossing it earlier in the visit does
    // not remove the customer.
    if (place.CompareTag("outside") && goingOut()) {
        LeaveForGood();
    }
}

void AICharacterControl::LeaveForGood()
{
    gameObject().SetActive(false);
    // A second call stops here, so the parts below are given up only once.
    if (stage == VisitStage::Gone) {
        return;
    }
    stage = VisitStage::Gone;
    // The object stays in the scene, switched off, until the scene ends, and a day leaves
    // twice its number of them: its body (the model's objects, skinned meshes, colliders
    // and the animator's bindings to them, some 30 kB) and its copy of the style table go
    // now. What points into the body is cleared first; the body and the styles (looked
    // up, never held, by others) go at the end of the frame.
    if (auto* animator = GetComponent<Animator>()) {
        animator->Release();
    }
    Destroy(GetComponent<StyleHandler>());
    if (myHeadRig != nullptr) {
        myHeadRig->constrainedObject = nullptr;
    }
    CardObject = nullptr;
    CashObject = nullptr;
    clothedBody = nullptr;
    // Swapping with an empty vector frees the storage as well; clear() would keep the capacity.
    std::vector<std::shared_ptr<Material>>().swap(clothes);
    for (Transform* part : transform().children()) {
        Destroy(&part->gameObject());
    }
}

void AICharacterControl::CustomerSelected()
{
    // Raised before the search for a seat, so listeners hear of the choice even when no seat is
    // free.
    DayEvents::Get().customerSelected.Raise();
    WorkingAreaController* area = WorkingAreaController::instance;
    const int free = area != nullptr ? area->returnEmptySeat() : -1;
    // Stage and range are still unchanged here, so the customer stays on the sofa and can be
    // selected again later.
    if (free < 0) {
        Debug::Log("Seat not availble");
        return;
    }
    seatIndex = free;
    if (sofa != nullptr && sittingPoint >= 0 && sittingPoint < static_cast<int>(sofa->availablePoint.size())) {
        sofa->availablePoint[static_cast<std::size_t>(sittingPoint)] = false;
    }
    // Back to 0, so the customer can't be selected a second time while walking to the chair.
    SetRange(0.0f);
    target = area->SeatPoint[static_cast<std::size_t>(seatIndex)];
    if (auto* seat = target->gameObject().GetComponent<SeatPlaceHandler>()) {
        // Marks the seat as taken now, not on arrival, so a customer selected during the walk is
        // not given the same one.
        seat->isAllowed = true;
    }
    stage = VisitStage::ToChair;
    if (character != nullptr) {
        character->StandUp();
    }
}

void AICharacterControl::SetAfterDone()
{
    if (StyleHandler* style = GetComponent<StyleHandler>()) {
        style->resetAfterCutting();
    }
    // Must come before deActiveCharacterFromSeat, which hides the chair's model and frees the
    // place for the next customer.
    TakeChairsLook();
    CashRegisterHandler* register_ = CashRegisterHandler::instance;
    if (register_ != nullptr) {
        // Asked before this customer joins the list, since the point depends on the queue's
        // length: with two already waiting it gets index 2, but joining first would give it index
        // 3.
        target = register_->returnEmptyPosition();
    }
    if (WorkingAreaController* area = WorkingAreaController::instance) {
        area->deActiveCharacterFromSeat(seatIndex);
    }
    if (register_ != nullptr) {
        register_->AddCharacterInList(this);
    }
    // Set before the body is switched on, so triggers it then touches already see a customer past
    // the chair.
    stage = VisitStage::Queueing;
    gameObject().SetActive(true);
}

// Takes the same steps as SetAfterDone but never joins the register's queue: AfterCash sends the
// customer outside directly.
void AICharacterControl::LeaveWithoutPaying()
{
    if (StyleHandler* style = GetComponent<StyleHandler>()) {
        style->resetAfterCutting();
    }
    TakeChairsLook();
    if (WorkingAreaController* area = WorkingAreaController::instance) {
        area->deActiveCharacterFromSeat(seatIndex);
    }
    gameObject().SetActive(true);
    AfterCash();
}

void AICharacterControl::TakeChairsLook()
{
    const WorkingAreaController* area = WorkingAreaController::instance;
    if (groomedHead == nullptr || area == nullptr || seatIndex < 0 || seatIndex >= static_cast<int>(area->CharacterOnSeat.size())) {
        return;
    }
    const auto* seat = area->CharacterOnSeat[static_cast<std::size_t>(seatIndex)]->GetComponent<SeatHandling>();
    // The chair's look is taken only if the chair still names this customer as its own; otherwise
    // the head would get someone else's cut.
    if (seat != nullptr && seat->groomedHead != nullptr && seat->selectCharacter == &gameObject()) {
        groomedHead->TakeLookOf(*seat->groomedHead);
    }
}

void AICharacterControl::SetInCash()
{
    GameObject* shown = paymentMode != 0 ? CardObject : CashObject;
    if (shown != nullptr) {
        shown->SetActive(true);
    }
    if (auto* animator = GetComponent<Animator>()) {
        animator->Play("GivingCash");
    }
    if (myHeadRig != nullptr) {
        // Shifts the aim wholly from the first source to the second; the rig's own weight then
        // rises to 1 over the following updates.
        myHeadRig->SetSourceWeight(0, 0.0f);
        myHeadRig->SetSourceWeight(1, 1.0f);
    }
    changingHeadValue = true;
    valueToChange = 1.0f;
}

void AICharacterControl::CashGiven()
{
    if (auto* animator = GetComponent<Animator>()) {
        animator->SetBool("CashGiven", true);
    }
}

// Ends the visit for paying and non-paying customers alike. The head eases back to weight 0 during
// the walk; without a GameplayController the previous target stays.
void AICharacterControl::AfterCash()
{
    changingHeadValue = true;
    valueToChange = 0.0f;
    stage = VisitStage::Leaving;
    if (const GameplayController* day = GameplayController::instance) {
        target = day->outsidePoint;
    }
}

void AICharacterControl::SetRigValue(int value)
{
    changingHeadValue = true;
    valueToChange = static_cast<float>(value);
}

// True from sitting down on the sofa until the end of the visit, not only while seated; Held,
// Arriving and TakingPoint give false.
bool AICharacterControl::hasSat() const
{
    switch (stage) {
    case VisitStage::OnSofa:
    case VisitStage::ToChair:
    case VisitStage::InChair:
    case VisitStage::Queueing:
    case VisitStage::Leaving:
    case VisitStage::Gone: return true;
    default: return false;
    }
}

bool AICharacterControl::InChairOrLater() const
{
    return stage == VisitStage::InChair || stage == VisitStage::Queueing || goingOut();
}

Activatable* AICharacterControl::activatable() const { return GetComponent<Activatable>(); }

void AICharacterControl::SetRange(float range) const
{
    if (Activatable* use = activatable()) {
        use->interactionRange = range;
    }
}

} // namespace bd
