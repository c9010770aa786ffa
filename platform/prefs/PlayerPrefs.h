#pragma once

#include <string_view>

#include "platform/prefs/PreferenceStore.h"

namespace bd {

// The class-wide way the game reaches the preference store: each call forwards to the
// installed store. The app installs the file store at start-up and tests install their
// own; until then (or after Install(nullptr)) a built-in in-memory store answers, so a
// call can never find no store. Does not own what it is given.
class PlayerPrefs {
public:
    static int GetInt(std::string_view key);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key);
    static void SetFloat(std::string_view key, float value);

    // Makes `store` answer from now on; it must outlive its installation. nullptr returns
    // to the built-in store. Returns what was installed before (nullptr for the built-in
    // one), so `Install(previous)` restores it.
    static PreferenceStore* Install(PreferenceStore* store);

private:
    static PreferenceStore& Current();
    static PreferenceStore* installed_;
};

} // namespace bd
