/*
 * Start launches a coroutine that waits kShowSeconds, then loads the StartingLoading scene by its
 * name.
 */
#include "frontend/Splash.h"

#include "base/SceneTable.h"
#include "platform/engine/Engine.h"

namespace bd {

void Splash::Start() { StartCoroutine(LoadNext()); }

Routine Splash::LoadNext()
{
    co_await WaitForSeconds{kShowSeconds};
    SceneManager::LoadScene(SceneTable::StartingLoading.name);
}

} // namespace bd
