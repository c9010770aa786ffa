/*
 * Decides once in Start whether the hint shows, then Update counts left_ down; zero or less means
 * idle.
 */
#include "frontend/KeysHint.h"

#include "base/PrefKeys.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/prefs/PlayerPrefs.h"

namespace bd {

void KeysHint::Start()
{
    const bool show = Input::hasKeyboard() && PlayerPrefs::GetInt(PrefKeys::KeysHintShown) != PrefKeys::kFlagOn;
    if (show) {
        // Stored when the hint appears, not when it ends, so quitting halfway through still uses
        // it up.
        PlayerPrefs::SetInt(PrefKeys::KeysHintShown, PrefKeys::kFlagOn);
        left_ = seconds;
    }
    if (panel != nullptr) {
        panel->SetActive(show);
    }
}

void KeysHint::Update()
{
    if (left_ <= 0.0f) {
        return;
    }
    left_ -= Time::unscaledDeltaTime(); // the settings' pause does not keep it up
    if (left_ <= 0.0f && panel != nullptr) {
        panel->SetActive(false);
    }
}

} // namespace bd
