#include "frontend/Splash.h"

#include "platform/engine/Engine.h"
#include "base/SceneTable.h"

namespace bd {

void Splash::Start() { StartCoroutine(LoadNext()); }

Routine Splash::LoadNext()
{
    co_await WaitForSeconds{kShowSeconds};
    SceneManager::LoadScene(SceneTable::StartingLoading.name);
}

} // namespace bd
