#pragma once

#include <filesystem>
#include <string>

namespace bd {

inline constexpr const char* kPreferenceFileName = "prefs.db";

// Where the game keeps what it writes: $XDG_DATA_HOME/barber-day when that variable holds
// an absolute path, else ~/.local/share/barber-day. Creates the folder when missing; if
// it cannot be created or written it logs one line saying so and still returns the path
// (the app then keeps this run's preferences in memory and writes no analytics).
std::filesystem::path DefaultDataFolder();

// DefaultDataFolder() / kPreferenceFileName.
std::filesystem::path DefaultPreferencePath();

// Creates `folder` and its parents when missing. Returns why that failed (or why the
// path is no folder), empty when the folder is there; logs nothing, the caller does.
std::string CreateFolderIfMissing(const std::filesystem::path& folder);

// CreateFolderIfMissing, then proves the folder takes a new file by making and removing
// a probe file in it. Returns why it cannot be used, empty when it can; logs nothing.
std::string UnusableFolderReason(const std::filesystem::path& folder);

} // namespace bd
