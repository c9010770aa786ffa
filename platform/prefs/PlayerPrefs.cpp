/*
 * Forwards static calls to whichever store is current, looked up afresh on each call, so Install
 * takes effect from the next one.
 */
#include "platform/prefs/PlayerPrefs.h"

#include "platform/prefs/MemoryPreferenceStore.h"

namespace bd {

PreferenceStore* PlayerPrefs::installed_ = nullptr;

PreferenceStore& PlayerPrefs::Current()
{
    if (installed_ != nullptr) {
        return *installed_;
    }
    // Built on first use and kept until exit: values written here are not carried into an
    // installed store, but show again after Install(nullptr).
    static MemoryPreferenceStore builtIn;
    return builtIn;
}

PreferenceStore* PlayerPrefs::Install(PreferenceStore* store)
{
    PreferenceStore* previous = installed_;
    installed_ = store;
    return previous;
}

int PlayerPrefs::GetInt(std::string_view key) { return Current().GetInt(key); }
void PlayerPrefs::SetInt(std::string_view key, int value) { Current().SetInt(key, value); }
float PlayerPrefs::GetFloat(std::string_view key) { return Current().GetFloat(key); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Current().SetFloat(key, value); }

} // namespace bd
