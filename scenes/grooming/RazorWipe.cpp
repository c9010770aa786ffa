/*
 * Clears shaving foam under its own transform, using last frame's position to tell a stroke from a
 * jump.
 */
#include "scenes/grooming/RazorWipe.h"

#include "platform/engine/GameObject.h"
#include "scenes/grooming/ShavingFoam.h"

namespace bd {

// Forgets the old position, so the first frame back wipes one spot.
void RazorWipe::OnEnable() { hasLast_ = false; }

void RazorWipe::LateUpdate()
{
    const Vector3 at = transform().position();
    const bool stroke = hasLast_ && Vector3::Distance(last_, at) <= longestStep;
    for (ShavingFoam* foam : ShavingFoam::shown()) {
        if (stroke) {
            foam->WipeAlong(last_, at, radius);
        } else {
            foam->Wipe(at, radius);
        }
    }
    last_ = at;
    hasLast_ = true;
}

} // namespace bd
