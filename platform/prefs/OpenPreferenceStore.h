#pragma once

#include <chrono>
#include <filesystem>
#include <memory>

#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/SqlitePreferenceStore.h"

namespace bd {

// Opens the preference file at `file` (creating it and its folder when missing) and always
// returns a usable store, so a bad file can never stop the game:
// - damaged or unreadable: the file and its -wal/-shm/-journal are renamed to
//   `<file>.corrupt-YYYYMMDD-HHMMSS` (or `.unreadable-...`), never overwritten, and a fresh
//   file is started;
// - write-protected (the file or its folder): left untouched; its values are loaded and
//   this run's changes are kept in memory;
// - not a regular file (a folder, FIFO, socket or device, symbolic links followed), locked
//   past `lockWait`, another program's database, or no usable folder: left untouched, and
//   this run keeps its preferences in memory.
// Only a regular file is ever renamed, and only with companions that are regular files.
// Each of these logs one error line naming the file, the reason and what was done.
std::unique_ptr<PreferenceStore> OpenPreferenceStore(
    const std::filesystem::path& file,
    std::chrono::milliseconds lockWait = SqlitePreferenceStore::kDefaultLockWait);

} // namespace bd
