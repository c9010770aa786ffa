#pragma once
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/math/Vector3.h"

namespace bd {

class Transform;

// A door of two panels that slide apart while someone is inside its trigger (a trigger
// collider on the same object) and slide shut once the last one has left. Someone is
// the player (a CharacterController) or anything carrying a Rigidbody; an object that
// is switched off or destroyed inside counts as gone. onOpen runs when the door starts
// to open and onClose when it starts to close (the shop plays its door sounds there);
// onPlayerEntered runs each time the player steps into the trigger.
class SlidingDoor : public Component {
public:
    Transform* leftPanel = nullptr;
    Transform* rightPanel = nullptr;
    // How far the right panel moves when open, in the door's local space; the left
    // panel moves the opposite way.
    Vector3 openOffset{0.9f, 0.0f, 0.0f};
    float openSeconds = 0.6f;

    std::function<void()> onOpen;
    std::function<void()> onClose;
    std::function<void()> onPlayerEntered;

    bool isOpen() const { return !inside_.empty(); }
    // 0 shut, 1 fully open.
    float openness() const { return openness_; }
    int occupantCount() const { return static_cast<int>(inside_.size()); }

    void Awake() override;
    // Takes the panels' closed places, so they may be wired after the door is added.
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    static bool CountsAsSomeone(const Collider& other);
    void PlacePanels();

    std::vector<const Collider*> inside_;
    float openness_ = 0.0f;
    Vector3 leftClosed_{};
    Vector3 rightClosed_{};
};

} // namespace bd
