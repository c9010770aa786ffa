/*
 * Picks the folder the game writes to and tests that it can be used. The choice falls from
 * XDG_DATA_HOME to the home folder and then to the working directory, and the chosen path goes
 * through folder creation and a write probe. The two checking functions report failure as text,
 * empty meaning success, and only the default-folder lookup logs. Nothing is cached, so each
 * lookup repeats the checks and their disk writes.
 */
#include "platform/prefs/DataFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/LogText.h"

namespace bd {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFolderName = "barber-day";

fs::path HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return home;
    }
    // Backs the strings that `entry` points to, so it must outlive the use of pw_dir; returning a
    // path copies the text out.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry still gives a return value of 0, with `found` left null, so both are
    // tested.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return {};
}

} // namespace

fs::path DefaultDataFolder()
{
    fs::path folder;
    // Relative values are to be ignored by the base-directory rules.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // An empty value is not absolute either, so it falls through like an unset one.
    if (dataHome != nullptr && fs::path(dataHome).is_absolute()) {
        folder = fs::path(dataHome) / kFolderName;
    } else if (const fs::path home = HomeFolder(); !home.empty()) {
        folder = home / ".local" / "share" / kFolderName;
    } else {
        std::error_code error;
        folder = fs::current_path(error) / kFolderName;
        Debug::LogWarning("Data folder: neither XDG_DATA_HOME nor HOME is set; using " + QuotedPath(folder) +
                          " (pass --data-dir DIR to choose one)");
    }
    if (const std::string problem = UnusableFolderReason(folder); !problem.empty()) {
        Debug::LogError("Data folder: cannot use " + QuotedPath(folder) + " (" + problem +
                        "); this run keeps preferences in memory and writes no analytics. Fix its permissions or "
                        "pass --data-dir DIR");
    }
    return folder;
}

fs::path DefaultPreferencePath() { return DefaultDataFolder() / kPreferenceFileName; }

std::string CreateFolderIfMissing(const fs::path& folder)
{
    std::error_code error;
    // A dangling link would fail as "Not a directory", which names neither the link nor
    // what is missing.
    if (fs::is_symlink(fs::symlink_status(folder, error)) && !fs::exists(fs::status(folder, error))) {
        const fs::path target = fs::read_symlink(folder, error);
        return "it is a symbolic link to " + QuotedPath(target) + ", which does not exist";
    }
    fs::create_directories(folder, error);
    // create_directories returns false for a folder that already exists, so the error code and the
    // folder itself decide.
    if (!error && fs::is_directory(folder, error)) {
        return {};
    }
    return error ? error.message() : "a file of that name is in the way";
}

std::string UnusableFolderReason(const fs::path& folder)
{
    if (std::string problem = CreateFolderIfMissing(folder); !problem.empty()) {
        return problem;
    }
    // Permission bits do not tell (root ignores them; /proc and read-only mounts refuse
    // anyway): only a file actually made there does.
    std::string probe = (folder / ".write-check-XXXXXX").string();
    // Overwrites the X's in `probe` with the name it made, which unlink needs below.
    const int fd = mkostemp(probe.data(), O_CLOEXEC);
    if (fd < 0) {
        return std::string("cannot write there: ") + std::strerror(errno);
    }
    close(fd);
    unlink(probe.c_str());
    return {};
}

} // namespace bd
