/*
 * Checks which links may leave the game, how they reach the program that opens them, and how
 * process-wide device state is set and read back. The Device tests go through static calls, so a
 * fixture resets that shared state around them, and with no opener installed the URLs land in
 * Device::urlRecorder(). The SystemUrlOpener tests start real processes: small shell scripts in a
 * temp folder take the place of the desktop's programs and write down what they were given. Open
 * only starts the program, so WaitForAll has to come before that output is read.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/device/Device.h"
#include "platform/device/StoreLink.h"
#include "platform/device/SystemUrlOpener.h"
#include "platform/engine/Log.h"

namespace bd {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Device is process-wide: every test starts and ends with its defaults.
class DeviceFixture : public ::testing::Test {
protected:
    DeviceFixture() { Restore(); }
    ~DeviceFixture() override { Restore(); }
    static void Restore()
    {
        // Null puts the recorder back in charge. It also drops the address of an opener local to a
        // test body, which is gone before the fixture's destructor runs.
        Device::SetUrlOpener(nullptr);
        Device::urlRecorder().Clear();
        Device::SetSimulatedOffline(false);
        Device::SetFixedReachability(std::nullopt);
        Device::ClearQuitRequest();
        Device::SetSleepTimeout(SleepTimeout::SystemSetting);
    }
};

TEST_F(DeviceFixture, OnlyHttpHttpsAndMarketLinksAreOpenedAsWritten)
{
    struct Case {
        std::string url;
        bool opened;
    };
    // The scheme is matched whole and without regard to case: HTTPS passes and httpx does not.
    // Something must follow "://", and a space or newline anywhere refuses the link. A market link
    // with an empty id still passes here, although StoreLink finds no web page for it.
    const Case cases[] = {
        {"http://example.com", true},
        {"https://studio.example/privacy?lang=en#top", true},
        {"market://details?id=", true},
        {"market://details?id=com.studio.barberday", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"", false},
        {"market", false},
        {"market:", false},
        {"market:details?id=x", false},
        {"http://", false},
        {"ftp://example.com", false},
        {"intent://scan#Intent;end", false},
        {"--help", false},
        {" https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--new-window", false},
        {"httpx://example.com", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // The recorder accumulates, and ElementsAre below accepts exactly one entry, so each row
        // starts from an empty one.
        Device::urlRecorder().Clear();
        LogCapture log;
        EXPECT_EQ(Device::OpenURL(c.url), c.opened);
        if (c.opened) {
            EXPECT_THAT(Device::urlRecorder().opened(), ElementsAre(c.url));
            EXPECT_THAT(log.lines(), IsEmpty());
        } else {
            EXPECT_THAT(Device::urlRecorder().opened(), IsEmpty());
            EXPECT_EQ(log.count(LogLevel::Warning), 1);
            EXPECT_TRUE(log.contains("not opening")) << "the refusal is logged";
        }
    }
}

TEST_F(DeviceFixture, TheInstalledOpenerReceivesTheUrl)
{
    RecordingUrlOpener mine;
    Device::SetUrlOpener(&mine);
    Device::OpenURL("https://example.com");
    // An installed opener replaces the recorder; the URL does not go to both.
    EXPECT_THAT(mine.opened(), ElementsAre("https://example.com"));
    EXPECT_THAT(Device::urlRecorder().opened(), IsEmpty());
}

// The opener gets the URL as its single argument and no shell interprets it.
TEST(SystemUrlOpenerTest, PassesTheUrlAsOneArgumentWithoutAShell)
{
    // The process id keeps test processes running at the same time out of each other's folder;
    // remove_all clears what an earlier process with the same id may have left.
    const fs::path dir = fs::temp_directory_path() / ("bd-outside-opener-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path script = dir / "fake-opener";
    const fs::path out = dir / "args.txt";
    {
        // The inner scope closes the stream before the script is started: the text must be
        // flushed, and Linux refuses to execute a file still open for writing.
        std::ofstream s(script);
        s << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << "'\n";
    }
    fs::permissions(script, fs::perms::owner_all);

    // A shell would run the touch, split at the spaces and cut the command at & and ;.
    // Device::OpenURL would refuse the spaces, so the opener is called directly.
    const std::string url = "https://example.com/?q=$(touch " + (dir / "pwned").string() + ")&x=1;echo hi|cat";
    SystemUrlOpener opener(script.string());
    ASSERT_TRUE(opener.Open(url));
    opener.WaitForAll();

    std::ifstream in(out);
    std::string count;
    std::string argument;
    std::getline(in, count);
    std::getline(in, argument);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(argument, url);
    EXPECT_FALSE(fs::exists(dir / "pwned"));
    fs::remove_all(dir);
}

// A package may hold underscores, capitals and digits, as in a_b.C9, but no empty part between
// dots. A further parameter such as &referrer=y gives no page at all rather than being dropped.
TEST(StoreLinkTest, OnlyOurStoreLinkWithAWellFormedPackageHasAWebPage)
{
    struct Case {
        const char* url;
        std::optional<std::string> web;
    } cases[] = {
        {"market://details?id=com.studio.barberday", "https://play.google.com/store/apps/details?id=com.studio.barberday"},
        {"market://details?id=a_b.C9", "https://play.google.com/store/apps/details?id=a_b.C9"},
        {"market://details?id=", std::nullopt},
        {"market://details?id=com..x", std::nullopt},
        {"market://details?id=.com.x", std::nullopt},
        {"market://details?id=com.x&referrer=y", std::nullopt},
        {"market://details?id=com.x;touch", std::nullopt},
        {"market://search?q=barber", std::nullopt},
        {"https://example.com/?id=com.x", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StoreLink::WebPageFor(c.url), c.web) << c.url;
    }
}

// A folder with a fake opener that writes its argument count and first argument, and a
// fake xdg-mime that answers the handler query as told.
class FakeDesktop {
public:
    // The folder name is the same for every instance in the process, so two must not be alive at
    // once: the second would wipe the first's scripts.
    FakeDesktop() : dir_(fs::temp_directory_path() / ("bd-outside-desktop-" + std::to_string(::getpid())))
    {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Script("fake-opener", "printf '%s\\n' \"$#\" \"$1\" > '" + (dir_ / "args.txt").string() + "'\n");
    }
    ~FakeDesktop() { fs::remove_all(dir_); }

    // The handler query prints `answer` (nothing: no handler) and exits with `status`.
    std::string HandlerQuery(const std::string& answer, int status = 0)
    {
        // The answer is pasted between single quotes in the script, so it must not contain one
        // itself; a newline is fine.
        return Script("fake-xdg-mime", "printf '%s' '" + answer + "'\nexit " + std::to_string(status) + "\n");
    }
    std::string opener() const { return (dir_ / "fake-opener").string(); }
    // {argument count, first argument} the opener was started with.
    std::pair<std::string, std::string> Opened() const
    {
        // Each start of the opener overwrites this file. If it never ran, the file is missing and
        // both strings come back empty.
        std::ifstream in(dir_ / "args.txt");
        std::string count;
        std::string argument;
        std::getline(in, count);
        std::getline(in, argument);
        return {count, argument};
    }

private:
    std::string Script(const char* name, const std::string& body)
    {
        const fs::path path = dir_ / name;
        // The temporary stream closes at the end of this statement, before the script can be run.
        std::ofstream(path) << "#!/bin/sh\n" << body;
        fs::permissions(path, fs::perms::owner_all);
        return path.string();
    }
    fs::path dir_;
};

TEST(SystemUrlOpenerTest, AStoreLinkWithoutAHandlerOpensTheStoresWebPage)
{
    const std::string market = "market://details?id=com.studio.barberday";
    const std::string web = "https://play.google.com/store/apps/details?id=com.studio.barberday";
    // A handler counts only if the query exits with 0 and prints something other than whitespace:
    // "store.desktop" with status 5 still leads to the web page.
    struct Case {
        const char* desktop;
        std::string answer;
        int status;
        std::string opened;
    } cases[] = {
        {"no handler", "", 0, web},
        {"blank answer", "\n", 0, web},
        {"query fails", "store.desktop", 5, web},
        {"a store app", "store.desktop\n", 0, market},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desktop);
        FakeDesktop desktop;
        SystemUrlOpener opener(desktop.opener(), desktop.HandlerQuery(c.answer, c.status));
        ASSERT_TRUE(opener.Open(market));
        opener.WaitForAll();
        EXPECT_EQ(desktop.Opened(), std::make_pair(std::string("1"), c.opened));
    }

    FakeDesktop desktop;
    SystemUrlOpener withoutQuery(desktop.opener(), "bd-no-such-handler-query");
    ASSERT_TRUE(withoutQuery.Open(market));
    withoutQuery.WaitForAll();
    EXPECT_EQ(desktop.Opened().second, web) << "no way to ask is no handler";
}

TEST(SystemUrlOpenerTest, OtherLinksAreNeverRewritten)
{
    FakeDesktop desktop;
    // The query reports no handler, so a link that had a web page would be replaced; these two
    // stay as they are because StoreLink has none for them.
    SystemUrlOpener opener(desktop.opener(), desktop.HandlerQuery(""));
    for (const std::string url : {"https://example.com/?id=com.x", "market://search?q=barber"}) {
        ASSERT_TRUE(opener.Open(url));
        opener.WaitForAll();
        EXPECT_EQ(desktop.Opened().second, url);
    }
}

TEST(SystemUrlOpenerTest, AMissingOpenerIsLoggedNotFatal)
{
    SystemUrlOpener opener("bd-no-such-opener-program");
    LogCapture log;
    // The failed start is already known when Open returns, so there is nothing to wait for.
    EXPECT_FALSE(opener.Open("https://example.com"));
    EXPECT_TRUE(log.contains("could not start bd-no-such-opener-program"));
}

TEST_F(DeviceFixture, SimulatedOfflineWinsOverEveryOtherAnswer)
{
    Device::SetFixedReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(Device::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    // The fixed answer from above is still set, which shows that the offline switch is consulted
    // first.
    Device::SetSimulatedOffline(true);
    EXPECT_EQ(Device::internetReachability(), NetworkReachability::NotReachable);
    EXPECT_FALSE(Device::isOnline());
    Device::SetSimulatedOffline(false);
    Device::SetFixedReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_TRUE(Device::isOnline());
}

TEST_F(DeviceFixture, QuitAndSleepAreRequestsForTheMainLoopAndWindow)
{
    EXPECT_FALSE(Device::quitRequested());
    // Quit only raises a flag, so the process carries on to the checks below.
    Device::Quit();
    EXPECT_TRUE(Device::quitRequested());
    Device::SetSleepTimeout(SleepTimeout::NeverSleep);
    EXPECT_EQ(Device::sleepTimeout(), SleepTimeout::NeverSleep);
}

} // namespace
} // namespace bd
