/*
 * Turns a single touch into a held tool working on the face. A touch that begins on the tool or
 * the head calls Grab, which pauses the orbit camera and fixes the depth and grip offset. While
 * the finger stays down, Update moves the tool body, projects the finger onto the face, and either
 * eases the contact towards the hit or sends it back to rest. Drop undoes the grab. isDragging
 * decides whether a touch moves anything, and soundPlaying keeps the loop from being started again
 * on each frame over the face.
 */
#include "game/grooming/DragObjectWithMouse.h"

#include "game/grooming/CameraFollow.h"
#include "game/grooming/DragSoundScript.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "services/SoundManager.h"

namespace bd {
namespace {

// How fast the contact turns to the surface: a whole turn within one frame at 50 fps or slower.
constexpr float kAlignRate = 50.0f;

// The orbit and the tool react to the same single finger, so the orbit has to stand still for as
// long as a drag lasts.
void PauseOrbit(bool paused)
{
    if (CameraFollow::instance != nullptr) {
        CameraFollow::instance->stopWorking = paused;
    }
}

} // namespace

// Both rest places are kept in local space, so they hold when the parent moves. No rotation is
// recorded: RestContact goes back to identity instead.
void DragObjectWithMouse::Start()
{
    StartingPosition = transform().localPosition();
    if (toMoveOnFace != nullptr) {
        ShavingStartingPosition = toMoveOnFace->transform().localPosition();
    }
    soundPlaying = false;
}

void DragObjectWithMouse::Update()
{
    if (Input::touchCount() != 1) {
        // A second finger freezes a held tool; lifting every finger drops it.
        if (Input::touchCount() == 0 && isDragging) {
            Drop();
        }
        return;
    }
    const Touch& touch = Input::GetTouch(0);
    if (touch.phase == TouchPhase::Began && mainCamera != nullptr) {
        RaycastHit hit;
        if (Physics::Raycast(mainCamera->ScreenPointToRay({touch.position.x, touch.position.y, 0.0f}), hit)) {
            // Began lasts one frame, so a touch turned away here stays unclaimed even if the
            // dialogue closes under it; the tool needs a new touch.
            if (dialogueOpen && dialogueOpen()) {
                return;
            }
            if (&hit.collider->gameObject() == &gameObject()) {
                Grab(touch.position, false);
            } else if (RaycastHit face; OnFace(touch.position, &face)) {
                // The finger went down on the head: the tool jumps to it and works there,
                // its contact set down on that spot rather than swept over the face from
                // its corner.
                Grab(touch.position, true);
                // Comes after Grab, which measures the grip from where the contact was until now.
                // Moving the contact first would put its jump to the face into the tool's offset.
                if (toMoveOnFace != nullptr) {
                    toMoveOnFace->transform().setPosition(face.point);
                }
            }
        }
    }
    if (!isDragging) {
        return;
    }
    if (touch.phase == TouchPhase::Ended) {
        Drop();
        return;
    }
    const Vector2 pointer = touch.position;
    transform().setPosition(GetWorldPosition(pointer) + offset);

    RaycastHit face;
    if (!OnFace(pointer, &face) || toMoveOnFace == nullptr) {
        // The drag itself goes on: isDragging stays set, so sliding back onto the head resumes the
        // work without a new touch.
        LeaveFace();
        return;
    }
    const float dt = Time::deltaTime();
    Transform& contact = toMoveOnFace->transform();
    // Covers a share of the remaining gap each frame: with moveSpeed 10 and a 0.02 s frame the
    // share is 0.2, so a gap of 1 shrinks to 0.8. The clamp keeps a long frame from overshooting
    // the hit.
    contact.setPosition(Vector3::Lerp(contact.position(), face.point, Mathf::Clamp01(moveSpeed * dt)));
    const Quaternion current = contact.rotation();
    // The extra turn is multiplied on the left because the contact's up and the surface normal are
    // both world directions.
    const Quaternion flat = Quaternion::FromToRotation(contact.up(), face.normal) * current;
    contact.setRotation(Quaternion::Slerp(current, flat, dt * kAlignRate));
    if (!soundPlaying) {
        soundPlaying = true;
        if (soundOnDrag != nullptr && SoundManager::instance != nullptr) {
            SoundManager::instance->PlayLoop(soundOnDrag);
        }
    }
    if (DragSoundScript* sound = Sound()) {
        sound->insideArea();
    }
}

bool DragObjectWithMouse::OnFace(Vector2 pointer, RaycastHit* hit) const
{
    if (mainCamera == nullptr || faceMeshCollider == nullptr) {
        return false;
    }
    RaycastHit face;
    const Vector3 aim{pointer.x + offsetForShave.x, pointer.y + offsetForShave.y, 0.0f};
    // The ray has to meet the seated head itself, so another collider hit in front of it counts as
    // off the face.
    if (!Physics::Raycast(mainCamera->ScreenPointToRay(aim), face, kFaceReach, LayerMaskForMachine) ||
        face.collider != faceMeshCollider) {
        return false;
    }
    if (hit != nullptr) {
        *hit = face;
    }
    return true;
}

Vector3 DragObjectWithMouse::GetWorldPosition(Vector2 screenPosition) const
{
    return mainCamera->ScreenToWorldPoint({screenPosition.x, screenPosition.y, zCoordinate});
}

void DragObjectWithMouse::Grab(Vector2 pointer, bool atFinger)
{
    PauseOrbit(true);
    isDragging = true;
    // Depth comes first, because GetWorldPosition reads zCoordinate and would otherwise measure
    // the grip at the depth of the last grab.
    zCoordinate = mainCamera->WorldToScreenPoint(transform().position()).z;
    // Grabbed on the head, the tool is held by its working end, so that end sits under
    // the finger; grabbed by its body, it keeps the grip the finger took.
    offset = atFinger && toMoveOnFace != nullptr ? transform().position() - toMoveOnFace->transform().position()
                                                 : transform().position() - GetWorldPosition(pointer);
    if (SoundManager::instance != nullptr) {
        SoundManager::instance->PlayEffect(SoundManager::instance->NormalTap);
    }
    if (DragSoundScript* sound = Sound()) {
        sound->outsideArea();
    }
    soundPlaying = false;
    SetContactActive(true);
}

void DragObjectWithMouse::Drop()
{
    PauseOrbit(false);
    isDragging = false;
    transform().setLocalPosition(StartingPosition);
    LeaveFace();
    SetContactActive(false);
}

void DragObjectWithMouse::RestContact()
{
    if (toMoveOnFace != nullptr) {
        toMoveOnFace->transform().setLocalPosition(ShavingStartingPosition);
        toMoveOnFace->transform().setLocalRotation(Quaternion::identity());
    }
}

void DragObjectWithMouse::LeaveFace()
{
    RestContact();
    if (DragSoundScript* sound = Sound()) {
        sound->outsideArea();
    }
    // A tool without a clip never starts the shared loop, so it does not stop it either.
    if (soundOnDrag != nullptr && SoundManager::instance != nullptr) {
        SoundManager::instance->StopLoop();
    }
    soundPlaying = false;
}

void DragObjectWithMouse::SetContactActive(bool active)
{
    if (toMoveOnFace == nullptr) {
        return;
    }
    if (auto* animator = toMoveOnFace->GetComponent<Animator>()) {
        animator->SetBool("isActive", active);
    }
}

DragSoundScript* DragObjectWithMouse::Sound() const { return GetComponent<DragSoundScript>(); }

} // namespace bd
