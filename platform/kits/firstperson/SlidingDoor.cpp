/*
 * Keeps a list of the colliders inside the trigger and moves two panels according to whether that
 * list is empty. The trigger callbacks edit the list and fire the door's callbacks at once, while
 * Update moves openness_ towards 0 or 1 over several frames and PlacePanels turns it into
 * positions. Start must run with the panels shut, because every later position is an offset from
 * what it records.
 */
#include "platform/kits/firstperson/SlidingDoor.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"

namespace bd {

namespace {
constexpr std::size_t kReservedOccupants = 8;
} // namespace

void SlidingDoor::Awake() { inside_.reserve(kReservedOccupants); }

void SlidingDoor::Start()
{
    const Collider* trigger = GetComponent<Collider>();
    if (trigger == nullptr || !trigger->isTrigger) {
        Debug::LogError("SlidingDoor on '" + name() +
                        "' needs a trigger collider on the same object (a BoxCollider with isTrigger) to know who is near");
    }
    if (leftPanel != nullptr) {
        leftClosed_ = leftPanel->localPosition();
    }
    if (rightPanel != nullptr) {
        rightClosed_ = rightPanel->localPosition();
    }
}

bool SlidingDoor::CountsAsSomeone(const Collider& other)
{
    return dynamic_cast<const CharacterController*>(&other) != nullptr || other.attachedRigidbody() != nullptr;
}

void SlidingDoor::OnTriggerEnter(Collider& other)
{
    // The duplicate check keeps one entry per collider, so a single exit is enough to remove it.
    if (!CountsAsSomeone(other) || std::find(inside_.begin(), inside_.end(), &other) != inside_.end()) {
        return;
    }
    inside_.push_back(&other);
    // Only the step from empty to one occupant opens the door, so a second arrival does not run
    // onOpen again. For the player, onOpen comes before onPlayerEntered.
    if (inside_.size() == 1 && onOpen) {
        onOpen();
    }
    if (dynamic_cast<const CharacterController*>(&other) != nullptr && onPlayerEntered) {
        onPlayerEntered();
    }
}

void SlidingDoor::OnTriggerExit(Collider& other)
{
    const auto found = std::find(inside_.begin(), inside_.end(), &other);
    // Covers colliders that OnTriggerEnter turned away; without this return, one leaving an empty
    // door would run onClose.
    if (found == inside_.end()) {
        return;
    }
    inside_.erase(found);
    if (inside_.empty() && onClose) {
        onClose();
    }
}

void SlidingDoor::Update()
{
    const float target = isOpen() ? 1.0f : 0.0f;
    // Exact comparison works because the min and max below land precisely on the target.
    if (openness_ == target) {
        return;
    }
    // With openSeconds at 0.6 and a 0.03 s frame the step is 0.05, so 20 frames open the door;
    // zero or less moves it fully in one frame.
    const float speed = openSeconds > 0.0f ? Time::deltaTime() / openSeconds : 1.0f;
    openness_ = target > openness_ ? std::min(target, openness_ + speed) : std::max(target, openness_ - speed);
    PlacePanels();
}

void SlidingDoor::PlacePanels()
{
    // Eased so the panels start and stop softly.
    const float t = openness_ * openness_ * (3.0f - 2.0f * openness_);
    if (leftPanel != nullptr) {
        leftPanel->setLocalPosition(leftClosed_ - openOffset * t);
    }
    if (rightPanel != nullptr) {
        rightPanel->setLocalPosition(rightClosed_ + openOffset * t);
    }
}

} // namespace bd
