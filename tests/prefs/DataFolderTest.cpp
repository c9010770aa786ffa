/*
 * Sets HOME and XDG_DATA_HOME to places in a temp folder, then checks which data folder is chosen,
 * that it gets created and how a failure is reported. ScopedEnvironment makes each change and
 * undoes it on destruction. The variables belong to the whole process, so these tests must not run
 * on parallel threads.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/LogText.h"
#include "platform/prefs/DataFolder.h"
#include "tests/support/PrefsTestSupport.h"

namespace bd {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::optional<std::string>& value) : name_(name)
    {
        if (const char* old = std::getenv(name)) {
            // Copied into a string at once, since the pointer from getenv may go stale when the
            // variable is set.
            old_ = old;
        }
        Apply(value);
    }
    ~ScopedEnvironment() { Apply(old_); }

private:
    // No value removes the variable, while an empty string sets it to empty. The table tests these
    // as two separate cases.
    void Apply(const std::optional<std::string>& value)
    {
        if (value) {
            ::setenv(name_, value->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // Only the pointer is kept, so the name must outlive this object, as a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

struct FolderCase {
    const char* name;
    std::optional<std::string> dataHome;  // "<tmp>" stands for the test's temp folder
    const char* expectedUnder;            // relative to the temp folder, which is also HOME
};

const FolderCase kFolderCases[] = {
    {"DataHomeWins", "<tmp>/data", "data/barber-day"},
    {"NoDataHome", std::nullopt, "home/.local/share/barber-day"},
    {"EmptyDataHome", "", "home/.local/share/barber-day"},
    {"RelativeDataHomeIsIgnored", "relative/data", "home/.local/share/barber-day"},
};

class DefaultFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(DefaultFolder, FollowsTheEnvironmentAndIsCreated)
{
    TempFolder folder;
    std::optional<std::string> dataHome = GetParam().dataHome;
    // The temp path is known only at run time, so the table holds a five-character mark.
    // "<tmp>/data" becomes the temp path followed by "/data"; other values pass through unchanged.
    if (dataHome && dataHome->rfind("<tmp>", 0) == 0) {
        dataHome = folder.path().string() + dataHome->substr(5);
    }
    // Nothing has created this folder yet, so the fallback cases also show that missing parents
    // are made.
    ScopedEnvironment home("HOME", (folder / "home").string());
    ScopedEnvironment xdg("XDG_DATA_HOME", dataHome);

    const fs::path expected = folder / GetParam().expectedUnder;
    EXPECT_EQ(DefaultDataFolder(), expected);
    EXPECT_TRUE(fs::is_directory(expected));
    EXPECT_EQ(DefaultPreferencePath(), expected / "prefs.db");
}

INSTANTIATE_TEST_SUITE_P(Environment, DefaultFolder, ::testing::ValuesIn(kFolderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DefaultFolder, ThatCannotBeCreatedIsReportedByName)
{
    TempFolder folder;
    test::WriteBytes(folder / "file", "x");
    ScopedEnvironment xdg("XDG_DATA_HOME", (folder / "file").string());

    LogCapture capture;
    const fs::path result = DefaultDataFolder();
    // The path comes back even though it cannot be used; the failure shows in the log alone.
    EXPECT_EQ(result, folder / "file" / "barber-day");
    EXPECT_EQ(capture.count(LogLevel::Error), 1);
    EXPECT_TRUE(capture.contains("cannot use " + QuotedPath(result) + " (Not a directory)"));
}

} // namespace
} // namespace bd
