#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "platform/prefs/PreferenceStore.h"

namespace bd {

// A PreferenceStore that lives only as long as the object: tests use it, and the game
// falls back to it when no file can be used. Same rules as the file store, NaN included
// (refused with a warning, the key keeps its value), so tests see what players get.
class MemoryPreferenceStore final : public PreferenceStore {
public:
    int GetInt(std::string_view key) override;
    void SetInt(std::string_view key, int value) override;
    float GetFloat(std::string_view key) override;
    void SetFloat(std::string_view key, float value) override;

private:
    std::map<std::string, std::variant<int, float>, std::less<>> values_;
};

} // namespace bd
