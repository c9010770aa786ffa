#pragma once
#include <cstdint>
#include <functional>

#include "platform/engine/Component.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace bd {

class AudioClip;
class Camera;
class DragSoundScript;
class GameObject;
class MeshCollider;
struct RaycastHit;

// Lets one finger pick up a grooming tool and move it over the seated customer's face:
// a touch that begins on the tool or on the head takes it (on the head, the tool jumps
// under the finger and works at once); a touch off both leaves the finger to the orbit.
// The tool body follows the finger in a plane facing the screen; the face contact object
// `toMoveOnFace`, which carries the tool's contact tag, glides to the head point under
// the finger and lies flat on it. Lifting the finger puts both back at rest. Sits on the
// first child of each tool; the working area hands it the seated head's collider.
class DragObjectWithMouse : public Component {
public:
    Camera* mainCamera = nullptr;
    MeshCollider* faceMeshCollider = nullptr;
    float moveSpeed = 10.0f;
    GameObject* toMoveOnFace = nullptr;
    Vector3 offsetForShave{}; // screen pixels between the finger and the projected point (x, y)
    std::uint32_t LayerMaskForMachine = 0xFFFFFFFFu;
    Vector3 offset{};
    float zCoordinate = 0.0f;
    Vector3 StartingPosition{};
    Vector3 ShavingStartingPosition{};
    bool isDragging = false;
    const AudioClip* soundOnDrag = nullptr;
    bool soundPlaying = false;
    // Whether the tutorial's dialogue panel is open; a grab waits while it is. Unset: never.
    std::function<bool()> dialogueOpen;

    static constexpr float kFaceReach = 50.0f; // world units from the camera

    void Start() override;
    void Update() override;

private:
    Vector3 GetWorldPosition(Vector2 screenPosition) const;
    void Grab(Vector2 pointer, bool atFinger);
    // Whether the face projection of `pointer` meets the seated head; its hit in `hit`.
    bool OnFace(Vector2 pointer, RaycastHit* hit) const;
    void Drop();
    void RestContact();
    void LeaveFace();
    void SetContactActive(bool active);
    DragSoundScript* Sound() const;
};

} // namespace bd
