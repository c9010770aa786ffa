/*
 * Turns key presses into button presses: on a frame with a new key down, Update goes through the
 * table in order and presses at most one button per matching shortcut.
 */
#include "platform/ui/KeyShortcuts.h"

#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIFactory.h"

namespace bd {

void KeyShortcuts::Add(KeyCode key, std::vector<std::string> buttons, std::vector<GameObject*> blockers)
{
    shortcuts.push_back(Shortcut{key, std::move(buttons), std::move(blockers)});
}

void KeyShortcuts::Update()
{
    if (Input::IsCovered() || !Input::anyKeyDown()) {
        return;
    }
    for (const Shortcut& shortcut : shortcuts) {
        // Blockers are tested just before each press, so one shown by an earlier shortcut's button
        // already holds back later shortcuts.
        if (Input::GetKeyDown(shortcut.key) && !Blocked(shortcut)) {
            PressFirst(shortcut);
        }
    }
}

bool KeyShortcuts::Blocked(const Shortcut& shortcut)
{
    for (const GameObject* blocker : shortcut.blockers) {
        if (blocker != nullptr && blocker->activeInHierarchy()) {
            return true;
        }
    }
    return false;
}

bool KeyShortcuts::PressFirst(const Shortcut& shortcut)
{
    for (const std::string& name : shortcut.buttons) {
        // A missing button or a refused Press moves on to the next name.
        if (Button* button = ui::FindButton(name); button != nullptr && button->Press()) {
            return true;
        }
    }
    return false;
}

} // namespace bd
