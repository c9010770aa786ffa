/*
 * Checks the limits that script loading puts on its input: which kinds and sizes of file are read,
 * how many errors are listed, and how unprintable characters appear in messages. The file cases
 * form a table in which each entry creates something at a path; the test loads it with
 * ScriptPlayer::FromFile and compares the outcome with the entry's text. The other tests pass text
 * straight in, through ScriptPlayer::FromText or ScriptParser::Parse.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <string>

#include "platform/script/ScriptParser.h"
#include "platform/script/ScriptPlayer.h"
#include "tests/support/PrefsTestSupport.h"

namespace bd {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;
using test::WriteBytes;

struct FileCase {
    const char* name;
    // Makes the script at `path`; false when this machine cannot (skipped).
    std::function<bool(const fs::path& path)> make;
    const char* expected; // in the error; empty when the file must load
};

const FileCase kFileCases[] = {
    {"AtTheCap",
     [](const fs::path& path) {
         std::string text = "at 1 key tap Space\n";
         // Fills the file to exactly the cap: the first line takes 19 bytes, so 1048557 '#'
         // characters follow. They must add neither an action nor an error.
         text += std::string(ScriptPlayer::kMaxFileBytes - text.size(), '#');
         WriteBytes(path, text);
         return true;
     },
     ""},
    {"OneBytePastTheCap",
     [](const fs::path& path) {
         WriteBytes(path, std::string(ScriptPlayer::kMaxFileBytes + 1, '#'));
         return true;
     },
     "is larger than 1048576 bytes"},
    {"Fifo", [](const fs::path& path) { return mkfifo(path.c_str(), 0600) == 0; }, "is a FIFO"},
    {"EndlessDevice",
     [](const fs::path& path) {
         // The zero device's numbers, made in the temp folder; only root may make one.
         return geteuid() == 0 && mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0;
     },
     "is a character device"},
    {"Directory", [](const fs::path& path) { return fs::create_directory(path); }, "is a directory"},
};

class ScriptFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(ScriptFile, IsReadOnlyWhenARegularFileWithinTheCap)
{
    TempFolder folder;
    const fs::path path = folder / "day.script";
    // False means this machine cannot create the case, for instance a device node without root, so
    // the test is skipped and not failed.
    if (!GetParam().make(path)) {
        GTEST_SKIP() << "cannot make a " << GetParam().name << " here (a device node needs root)";
    }
    // A FIFO without a writer would block an open for reading: give it a bounded wait.
    auto loading = std::async(std::launch::async, [&] { return ScriptPlayer::FromFile(path.string()); });
    // The load runs on its own thread so that waiting for it can be limited to ten seconds.
    ASSERT_EQ(loading.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "the load must not wait";
    const std::unique_ptr<ScriptPlayer> player = loading.get();

    const std::string expected = GetParam().expected;
    if (expected.empty()) {
        EXPECT_FALSE(player->failed()) << player->errorMessage();
        EXPECT_EQ(player->actions().size(), 1u);
    } else {
        ASSERT_TRUE(player->failed());
        // Found at position 0 means the message begins with the quoted path and the expected
        // words; what follows them is left open.
        EXPECT_EQ(player->errorMessage().find("\"" + path.string() + "\" " + expected), 0u) << player->errorMessage();
    }
}

INSTANTIATE_TEST_SUITE_P(Bounds, ScriptFile, ::testing::ValuesIn(kFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptErrors, TheFirstTwentyAreListedAndTheRestCounted)
{
    std::string text;
    // A thousand bad lines give 20 listed and 1000 - 20 = 980 counted. The valid line after them
    // neither counts as bad nor lets the script load.
    for (int i = 0; i < 1000; ++i) {
        text += "at 1 jump\n";
    }
    text += "at 2 key tap Space\n";

    const std::unique_ptr<ScriptPlayer> player = ScriptPlayer::FromText(text, "many.script");

    ASSERT_TRUE(player->failed());
    const std::string& message = player->errorMessage();
    // Each of the twenty listed errors is followed by a newline and the closing count is not, so
    // 21 lines hold 20 newlines.
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 20) << "twenty lines and the count";
    EXPECT_NE(message.find("many.script:20: unknown action 'jump'"), std::string::npos);
    EXPECT_EQ(message.find("many.script:21:"), std::string::npos);
    EXPECT_TRUE(message.ends_with("\nmany.script: 980 more bad lines not listed")) << message;
}

struct ControlCase {
    const char* name;
    // A std::string, because the Nul case holds a zero byte in the middle and a C string would end
    // there; that case passes its length of 10 explicitly.
    std::string line;
    std::string shown; // how the echoed word must read
};

// Some literals are split in two because a hex escape takes in every hex digit after it: "\x7f"
// joined to "ace" would be read as a single longer escape.
const ControlCase kControlCases[] = {
    {"Nul", std::string("at 1 ju\0mp", 10), "'ju\\x00mp'"},
    {"Escape", "at 1 \x1b[2Jwipe", "'\\x1b[2Jwipe'"},
    {"Delete", "at 1 key tap Sp\x7f" "ace", "'Sp\\x7face'"},
    {"Bell", "\a1 key tap Space", "'\\x071'"},
    {"VerticalTab", "at 1 network o\x0b" "ff", "'o\\x0bff'"},
    {"LongWordIsCut", "at 1 " + std::string(5000, 'w'), "'" + std::string(60, 'w') + "...'"},
};

class ScriptEcho : public ::testing::TestWithParam<ControlCase> {};

TEST_P(ScriptEcho, ShowsControlBytesEscapedNeverRaw)
{
    // The script's name carries an escape byte too, since it is repeated in the message and must
    // be shown escaped there as well.
    const ScriptParser::Result result = ScriptParser::Parse(GetParam().line, "echo\x1b.script");

    ASSERT_EQ(result.errors.size(), 1u);
    const std::string& error = result.errors[0];
    EXPECT_EQ(error.find("echo\\x1b.script:1: "), 0u) << error;
    EXPECT_NE(error.find(GetParam().shown), std::string::npos) << error;
    for (const char c : error) {
        // Plain char may be signed, and a byte from 0x80 up would then be negative and wrongly
        // count as below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        EXPECT_FALSE(byte < 0x20 || byte == 0x7f) << "raw control byte " << int(byte) << " in: " << error;
    }
    // Holds even for the word of 5000 letters, which is cut to 60 and three dots.
    EXPECT_LT(error.size(), 400u);
}

INSTANTIATE_TEST_SUITE_P(Bytes, ScriptEcho, ::testing::ValuesIn(kControlCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace bd
