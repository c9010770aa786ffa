/*
 * Passes its own object's enabling and disabling on to the followers as their active state.
 */
#include "scenes/grooming/ShownTogether.h"

#include "platform/engine/GameObject.h"

namespace bd {

void ShownTogether::Show(bool shown)
{
    for (GameObject* follower : followers) {
        follower->SetActive(shown);
    }
}

} // namespace bd
