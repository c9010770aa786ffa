#include "frontend/ShopExits.h"

#include "frontend/Loading.h"
#include "frontend/LoadingInGame.h"
#include "game/day/GameplayController.h"

namespace bd {

void ConnectShopExits(GameplayController& day)
{
    day.leaveThroughLoading = &Loading::LoadingScene;
    // The overlay is looked up when the day ends: it registers itself on Awake, which may
    // come after the day was wired.
    day.coverDayEnd = [] {
        if (LoadingInGame::instance != nullptr) {
            LoadingInGame::instance->ShowLoadingInGame(true);
        }
    };
}

} // namespace bd
