#pragma once

#include <string_view>

namespace bd {

// The game's persistent key-value store of named integers and floats. Keys are
// case-sensitive; a key never written reads 0. A key holds one value of one type: writing
// it as the other type replaces the value, and reading it as the other type reads 0.
// Implementations report no errors to the caller (they log them); the game goes through
// PlayerPrefs, tests and the app hold stores directly. Main thread only.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    virtual int GetInt(std::string_view key) = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual float GetFloat(std::string_view key) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
};

} // namespace bd
