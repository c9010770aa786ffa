/*
 * Runs the analytics file sink on a temporary folder and reads its log back line by line, then
 * checks the in-memory recorder and the access point. Events wait inside the sink until
 * Initialize, or until its destructor, and are then appended as one JSON object per line with a
 * time and a session. Most tests read the file while the sink is still alive, so an event has to
 * be on disk when its call returns. The remaining cases cover what may already lie at the path:
 * earlier runs, a torn line, or something that must not be opened.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/analytics/Analytics.h"
#include "platform/analytics/NdjsonAnalyticsSink.h"
#include "platform/analytics/RecordingAnalytics.h"
#include "platform/engine/Log.h"

namespace bd {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::MatchesRegex;

// A fresh folder per test, removed afterwards.
class AnalyticsFolder : public ::testing::Test {
protected:
    AnalyticsFolder()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Test name and process id together keep tests that run at the same time in separate
        // folders.
        folder = fs::temp_directory_path() / ("bd-outside-" + std::string(info->name()) + "-" +
                                              std::to_string(::getpid()));
        // Clears what an earlier process with the same id may have left. The folder is not created
        // again here, so a sink given this path has to make it.
        fs::remove_all(folder);
    }
    ~AnalyticsFolder() override { fs::remove_all(folder); }

    // Reads the log from wherever the folder member points at the moment. A missing file gives an
    // empty list, and a last line without a newline is still returned.
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        std::ifstream in(folder / "analytics.ndjson");
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    // Given to the sink in place of the real clock, so whole lines can be compared, time included.
    static std::chrono::system_clock::time_point FixedTime()
    {
        // 2024-03-05T07:08:09.123Z
        return std::chrono::system_clock::time_point(std::chrono::milliseconds(1709622489123LL));
    }

    fs::path folder;
};

TEST_F(AnalyticsFolder, EachEventIsOneJsonLineWithExactlyItsFields)
{
    NdjsonAnalyticsSink sink(folder, &AnalyticsFolder::FixedTime);
    sink.Initialize();
    // Quotes and a newline in the id check the escaping: written raw, either would break the JSON
    // or the rule of one event per line.
    sink.DesignEvent("GamePlay:ItemUnlocked_Gold \"Razor\"\n2");
    sink.ProgressionEvent(ProgressionStatus::Start, "GamePlay", "Day_12");
    sink.ProgressionEvent(ProgressionStatus::Complete, "GamePlay", "Style_Ended_Long Hair");
    sink.AdEvent(AdAction::FailedShow, AdType::RewardedVideo, "MainMenu", "Cash");
    sink.AdEvent(AdAction::Show, AdType::Interstitial, "StartingLoading", "OpenApp_AdShown");

    const std::string head = R"("time":"2024-03-05T07:08:09.123Z","session":")" + sink.sessionId() + R"(",)";
    // Whole objects are compared, so an extra field fails as surely as a missing one. Object
    // comparison ignores the order of keys, which is why the leading time field is checked on the
    // raw text further down.
    const std::vector<nlohmann::json> expected = {
        nlohmann::json::parse("{" + head + R"("kind":"design","id":"GamePlay:ItemUnlocked_Gold \"Razor\"\n2"})"),
        nlohmann::json::parse("{" + head + R"("kind":"progression","status":"Start","level1":"GamePlay","level2":"Day_12"})"),
        nlohmann::json::parse("{" + head + R"("kind":"progression","status":"Complete","level1":"GamePlay","level2":"Style_Ended_Long Hair"})"),
        nlohmann::json::parse("{" + head + R"("kind":"ad","action":"FailedShow","adType":"RewardedVideo","network":"MainMenu","placement":"Cash"})"),
        nlohmann::json::parse("{" + head + R"("kind":"ad","action":"Show","adType":"Interstitial","network":"StartingLoading","placement":"OpenApp_AdShown"})"),
    };
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), expected.size()) << "a newline inside a field must not split the line";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        EXPECT_EQ(nlohmann::json::parse(lines[i]), expected[i]);
        EXPECT_TRUE(lines[i].starts_with(R"({"time":)")) << "time leads each line";
    }
    EXPECT_THAT(sink.sessionId(), MatchesRegex("[0-9a-f]{16}"));
}

TEST_F(AnalyticsFolder, EventsBeforeInitializeAreWrittenWhenItRunsThenAppended)
{
    NdjsonAnalyticsSink sink(folder / "nested");
    sink.DesignEvent("early:1");
    sink.AdEvent(AdAction::Show, AdType::RewardedVideo, "GamePlay", "2xCash");
    // The two events above are held in memory; neither they nor the constructor may create the
    // file.
    EXPECT_FALSE(fs::exists(folder / "nested" / "analytics.ndjson")) << "nothing is written before Initialize";

    sink.Initialize();
    sink.DesignEvent("late:1");
    // Points Lines at the subfolder this sink was given.
    folder /= "nested";
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    // The held events come first and in the order they were reported, ahead of the one sent after
    // Initialize.
    EXPECT_EQ(nlohmann::json::parse(lines[0])["id"], "early:1");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["placement"], "2xCash");
    EXPECT_EQ(nlohmann::json::parse(lines[2])["id"], "late:1");
    // This sink uses the real clock, so only the shape of the time can be checked.
    EXPECT_THAT(nlohmann::json::parse(lines[0])["time"].get<std::string>(),
                MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3}Z"));
}

TEST_F(AnalyticsFolder, EventsStillWaitingWhenTheSinkGoesAreWrittenNotDropped)
{
    {
        // Never initialised: the inner scope ends the sink's life, and its destructor has to write
        // the two waiting events.
        NdjsonAnalyticsSink sink(folder);
        sink.DesignEvent("screenName:MainMenu_Started");
        sink.DesignEvent("MainMenu:To_Gameplay");
    }
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["id"], "screenName:MainMenu_Started");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["id"], "MainMenu:To_Gameplay");

    { NdjsonAnalyticsSink quiet(folder / "quiet"); }
    EXPECT_FALSE(fs::exists(folder / "quiet")) << "a run that reported nothing leaves no file";
}

TEST_F(AnalyticsFolder, ALaterRunAppendsWithItsOwnSession)
{
    // Kept outside the block because the first sink is gone by the time the file is read.
    std::string firstSession;
    {
        NdjsonAnalyticsSink first(folder);
        first.Initialize();
        first.DesignEvent("run:1");
        firstSession = first.sessionId();
    }
    NdjsonAnalyticsSink second(folder);
    second.Initialize();
    second.DesignEvent("run:2");
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["session"], firstSession);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["session"], second.sessionId());
    // The session belongs to one sink object, so two runs can be told apart in the same file.
    EXPECT_NE(firstSession, second.sessionId());
}

// One state of the file before a run. A torn line is one without its closing newline, as when a
// run stops in the middle of a write.
struct TornCase {
    const char* name;
    std::string before;         // what an earlier run left in the file
    std::vector<std::string> kept; // its lines as they must read afterwards
};

// A file that ends inside a line needs a newline before the next event; a file that ends in a
// newline, or is empty, must not get one, or an empty line would appear.
const TornCase kTornCases[] = {
    {"TornLastLine", "{\"time\":\"a\",\"kind\":\"design\",\"id\":\"run:1\"}\n{\"time\":\"b\",\"ki",
     {"{\"time\":\"a\",\"kind\":\"design\",\"id\":\"run:1\"}", "{\"time\":\"b\",\"ki"}},
    {"OnlyATornLine", "{\"time\":", {"{\"time\":"}},
    {"WholeLines", "{\"id\":\"run:1\"}\n", {"{\"id\":\"run:1\"}"}},
    {"EmptyFile", "", {}},
};

// Joins the temporary folder with one row of the table above.
class TornFile : public AnalyticsFolder, public ::testing::WithParamInterface<TornCase> {};

TEST_P(TornFile, TheNextRunStartsOnALineOfItsOwn)
{
    // Creates the parents as well: the name of a parameterised test contains a slash, which puts
    // its folder one level deeper.
    fs::create_directories(folder);
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // sink opens the file. Binary mode keeps the bytes as given.
    std::ofstream(folder / "analytics.ndjson", std::ios::binary) << GetParam().before;

    NdjsonAnalyticsSink sink(folder);
    sink.Initialize();
    sink.DesignEvent("run:2");
    sink.DesignEvent("run:2b");

    std::vector<std::string> expected = GetParam().kept;
    const std::vector<std::string> lines = Lines();
    // A fatal check, since the lines are indexed below. With one kept line and two new events
    // there must be exactly three.
    ASSERT_EQ(lines.size(), expected.size() + 2) << "no line may be glued to another or left empty";
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(lines[i], expected[i]) << "what was there stays as it was";
    }
    EXPECT_EQ(nlohmann::json::parse(lines[expected.size()])["id"], "run:2");
    EXPECT_EQ(nlohmann::json::parse(lines[expected.size() + 1])["id"], "run:2b");
    int unreadable = 0;
    for (const std::string& line : lines) {
        // Uses accept because it answers false for bad JSON, where parse would throw and end the
        // test.
        unreadable += nlohmann::json::accept(line) ? 0 : 1;
    }
    EXPECT_EQ(unreadable, GetParam().before.ends_with('\n') || GetParam().before.empty() ? 0 : 1)
        << "only the torn line itself fails to parse";
}

// The row's name becomes part of the test name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Ends, TornFile, ::testing::ValuesIn(kTornCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnalyticsFolder, InvalidUtf8IsReplacedNotFatal)
{
    NdjsonAnalyticsSink sink(folder);
    sink.Initialize();
    // The bytes FF and FE cannot occur in valid UTF-8, and the JSON library's default output
    // throws on them, so the sink has to replace them for the event to survive.
    sink.DesignEvent(std::string("Style_\xff\xfe"));
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(nlohmann::json::parse(lines[0])["id"].get<std::string>().starts_with("Style_"));
}

// Puts something unsuitable where the log should be and expects one error naming the path, no
// writing, and no effect outside the data folder.
TEST_F(AnalyticsFolder, AnUnopenableFileIsNamedOnceAndEventsAreDropped)
{
    struct Case {
        const char* name;
        // A plain function pointer, so the setups cannot capture anything and get the folder as
        // their argument.
        void (*block)(const fs::path& folder);
        fs::path sinkFolder;
    };
    const Case cases[] = {
        {"folder is a file", [](const fs::path& f) { std::ofstream(f / "data") << "x"; }, "data"},
        {"log is a folder", [](const fs::path& f) { fs::create_directories(f / "data" / "analytics.ndjson"); }, "data"},
        {"log is a FIFO", // opening it to write would wait for a reader
         [](const fs::path& f) {
             fs::create_directories(f / "data");
             ASSERT_EQ(mkfifo((f / "data" / "analytics.ndjson").c_str(), 0600), 0);
         },
         "data"},
        // A link would send the events outside the data folder, or create a file there.
        {"log is a link to a file outside",
         [](const fs::path& f) {
             fs::create_directories(f / "data");
             std::ofstream(f / "outside.txt") << "the player's own notes\n";
             fs::create_symlink(f / "outside.txt", f / "data" / "analytics.ndjson");
         },
         "data"},
        {"log is a dangling link",
         [](const fs::path& f) {
             fs::create_directories(f / "data");
             fs::create_symlink(f / "made-outside.txt", f / "data" / "analytics.ndjson");
         },
         "data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case builds its own obstacle under the same names, so the folder is emptied first.
        fs::remove_all(folder);
        fs::create_directories(folder);
        c.block(folder);
        NdjsonAnalyticsSink sink(folder / c.sinkFolder);
        // Sent before Initialize, so an event that is already waiting when the opening fails is
        // covered too.
        sink.DesignEvent("before:1");
        LogCapture log;
        sink.Initialize();
        sink.DesignEvent("after:1");
        sink.ProgressionEvent(ProgressionStatus::Start, "GamePlay", "Day_1");
        // Three events are lost but only one line is logged: the failure is reported at opening,
        // not again for each event.
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.count(LogLevel::Error), 1);
        EXPECT_TRUE(log.contains((folder / c.sinkFolder / "analytics.ndjson").string()));
        EXPECT_FALSE(sink.isWriting());
        if (fs::exists(folder / "outside.txt")) {
            // The notes are 23 bytes long with their newline; any other size means the sink wrote
            // through the link.
            EXPECT_EQ(fs::file_size(folder / "outside.txt"), 23u) << "nothing is appended through the link";
        }
        // Opening a dangling link for writing could create its target, so the target must still be
        // missing.
        EXPECT_FALSE(fs::exists(folder / "made-outside.txt"));
    }
}

TEST(RecordingAnalyticsTest, KeepsEveryCallInOrderAndPerKind)
{
    RecordingAnalytics recorder;
    recorder.DesignEvent("screenName:MainMenu_Started");
    // Called after the first event on purpose: the recorder keeps events at once instead of
    // holding them until it is initialised.
    recorder.Initialize();
    recorder.ProgressionEvent(ProgressionStatus::Start, "GamePlay", "Day_0");
    recorder.AdEvent(AdAction::RewardReceived, AdType::RewardedVideo, "GamePlay", "SkipCharacter");
    EXPECT_THAT(recorder.log(), ElementsAre("design screenName:MainMenu_Started", "initialise",
                                            "progression Start GamePlay Day_0",
                                            "ad RewardReceived RewardedVideo GamePlay SkipCharacter"));
    EXPECT_THAT(recorder.designEvents(), ElementsAre(DesignEventRecord{"screenName:MainMenu_Started"}));
    EXPECT_THAT(recorder.progressionEvents(),
                ElementsAre(ProgressionEventRecord{ProgressionStatus::Start, "GamePlay", "Day_0"}));
    EXPECT_THAT(recorder.adEvents(), ElementsAre(AdEventRecord{AdAction::RewardReceived, AdType::RewardedVideo,
                                                               "GamePlay", "SkipCharacter"}));

    Analytics::Install(&recorder);
    Analytics::sdk().DesignEvent("via:accessPoint");
    // Removes the recorder before it goes out of scope. Events sent afterwards are accepted and
    // dropped, so the last recorded line stays the one sent before.
    Analytics::Install(nullptr);
    Analytics::sdk().DesignEvent("dropped:1");
    EXPECT_EQ(recorder.log().back(), "design via:accessPoint");
}

} // namespace
} // namespace bd
