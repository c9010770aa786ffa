/*
 * Holds int and float preferences in one map of variants, so a key has a single slot and a write
 * of either type replaces what was there.
 */
#include "platform/prefs/MemoryPreferenceStore.h"

#include "platform/prefs/NotANumberGuard.h"

namespace bd {

int MemoryPreferenceStore::GetInt(std::string_view key)
{
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return 0;
    }
    // get_if gives null for the other type instead of throwing: after SetFloat("a", 2.5f),
    // GetInt("a") returns 0.
    const int* value = std::get_if<int>(&found->second);
    return value != nullptr ? *value : 0;
}

void MemoryPreferenceStore::SetInt(std::string_view key, int value)
{
    values_.insert_or_assign(std::string(key), value);
}

float MemoryPreferenceStore::GetFloat(std::string_view key)
{
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return 0.0f;
    }
    const float* value = std::get_if<float>(&found->second);
    return value != nullptr ? *value : 0.0f;
}

void MemoryPreferenceStore::SetFloat(std::string_view key, float value)
{
    if (RefuseNotANumber(key, value)) {
        return;
    }
    values_.insert_or_assign(std::string(key), value);
}

} // namespace bd
