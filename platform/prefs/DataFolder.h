#pragma once

#include <filesystem>
#include <string>

namespace bd {

inline constexpr const char* kPreferenceFileName = "prefs.db";

// Where the game keeps what it writes: $XDG_DATA_HOME/barber-day when that variable holds
// an absolute path, else ~/.local/share/barber-day. Creates the folder when missing; if
// that fails it logs why and still returns the path (writers then fall back on their own).
std::filesystem::path DefaultDataFolder();

// DefaultDataFolder() / kPreferenceFileName.
std::filesystem::path DefaultPreferencePath();

// Creates `folder` and its parents when missing. Returns why that failed (or why the
// path is no folder), empty when the folder is there; logs nothing, the caller does.
std::string CreateFolderIfMissing(const std::filesystem::path& folder);

} // namespace bd
