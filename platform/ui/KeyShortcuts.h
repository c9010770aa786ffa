#pragma once
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/input/KeyCode.h"

namespace bd {

class GameObject;

// Keys that press on-screen buttons, for a desktop player: each shortcut names the
// buttons a key stands for, in order, and the key presses the first of them that is
// active and interactable (as a tap would). While a `blocker` is shown (a popup over
// the buttons) the shortcut waits; a full-screen ad takes every key. Scene builders
// place one per scene and fill the table.
class KeyShortcuts final : public Component {
public:
    struct Shortcut {
        KeyCode key = KeyCode::None;
        std::vector<std::string> buttons;
        std::vector<GameObject*> blockers;
    };

    std::vector<Shortcut> shortcuts;

    void Add(KeyCode key, std::vector<std::string> buttons, std::vector<GameObject*> blockers = {});
    void Update() override;

private:
    static bool Blocked(const Shortcut& shortcut);
    static bool PressFirst(const Shortcut& shortcut);
};

} // namespace bd
