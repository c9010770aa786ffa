#pragma once

namespace bd {

// The process-wide owner of one flag: `ForUI` is true while a popup or a scene change
// owns the screen, so the menu's play and policy buttons, its back key and the settings
// popup's open button ignore presses. Not a scene component: made on first use and
// kept for the whole run.
class GameManager {
public:
    static GameManager& Instance()
    {
        static GameManager instance;
        return instance;
    }

    bool ForUI = false;

private:
    GameManager() = default;
};

} // namespace bd
