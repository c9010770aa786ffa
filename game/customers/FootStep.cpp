#include "game/customers/FootStep.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace bd {

void FootStep::OnEnable()
{
    counter = 0;
    if (FootStepList.empty()) {
        Debug::LogError("FootStep '" + name() + "': FootStepList is empty; give the trail its markers in walking order");
        return;
    }
    StartCoroutine(Trail());
}

// Only switching the component off would leave the pass running, and switching it on
// again would start a second one beside it.
void FootStep::OnDisable() { StopAllCoroutines(); }

// One pass after another for as long as the object is active.
Routine FootStep::Trail()
{
    for (;;) {
        co_await WaitForSeconds{delayTime};
        if (GameObject* marker = FootStepList[static_cast<std::size_t>(counter)]) {
            marker->SetActive(true);
        }
        ++counter;
        co_await WaitForSeconds{kLitPause};
        if (counter == static_cast<int>(FootStepList.size())) {
            counter = 0;
            for (GameObject* marker : FootStepList) {
                if (marker != nullptr) {
                    marker->SetActive(false);
                }
            }
        }
    }
}

} // namespace bd
