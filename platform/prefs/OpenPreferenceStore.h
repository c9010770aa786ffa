#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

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
// - the file or one of its companions not a regular file (a folder, FIFO, socket, device
//   or a symbolic link, which is never followed), locked past `lockWait`, another
//   program's database, or no usable folder: left untouched, and this run keeps its
//   preferences in memory;
// - a write-protected -shm (or empty -wal) beside a writable file, which an earlier
//   read-only run left: removed with a warning, so the store is writable again.
// Only a regular file is ever renamed, and only with companions that are regular files.
// Each of these logs one error line naming the file, the reason and what was done.
// Names the store's file or the first of its -wal, -shm and -journal that is not a regular
// file, with what it is ("\"D/prefs.db-journal\" is a FIFO (named pipe)"); empty when all
// are regular files or missing. The app asks it to refuse a path the player named.
std::string NotTheStoresFile(const std::filesystem::path& file);

std::unique_ptr<PreferenceStore> OpenPreferenceStore(
    const std::filesystem::path& file,
    std::chrono::milliseconds lockWait = SqlitePreferenceStore::kDefaultLockWait);

} // namespace bd
