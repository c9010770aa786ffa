/*
 * Plays the splash particles while the shower is being dragged, turning this object to face the
 * camera.
 */
#include "scenes/grooming/ShowerSplash.h"

#include "game/grooming/DragObjectWithMouse.h"
#include "platform/engine/GameObject.h"
#include "platform/render/ParticleSystem.h"

namespace bd {

void ShowerSplash::Update()
{
    auto* drops = GetComponent<ParticleSystem>();
    if (drops == nullptr || shower == nullptr) {
        return;
    }
    // With the camera within 0.0001 units there is no usable direction to normalize, so the last
    // rotation stays.
    const bool onTheFace = shower->isDragging;
    if (onTheFace && camera != nullptr) {
        const Vector3 back = camera->position() - transform().position();
        if (back.magnitude() > 1e-4f) {
            transform().setRotation(Quaternion::LookRotation(back.normalized()));
        }
    }
    // Play and Stop are called only when drag state and playback disagree, not on every Update.
    if (onTheFace && !drops->isPlaying()) {
        drops->Play();
    } else if (!onTheFace && drops->isPlaying()) {
        drops->Stop();
    }
}

} // namespace bd
