/*
 * Checks the JSON content tables and the deployment settings built on them, mostly by comparing
 * the exact text of the errors they raise. Faulty text goes through ContentFile::Parse under a
 * made-up file name, a reader then asks for a field, and ErrorOf turns the resulting ContentError
 * into a string to compare. Other tests put real files into a temporary folder and reach them by
 * path or through the override variable. The deployment tests start from one good set of fields
 * and damage a single spot per case. Environment variables are shared by the whole process, so
 * tests that depend on one set or clear it first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/ads/AdAnchor.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentFile.h"
#include "platform/content/ContentPaths.h"
#include "services/AdsSettings.h"
#include "services/StudioLinks.h"
#include "tests/support/GatewayTestSupport.h"

namespace bd {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// The name the messages should carry. Parse gets its text directly and LoadFrom gets a separate
// path, so nothing has to exist under this name.
constexpr const char* kFile = "content/t.json";

// The message a loader throws, or "" when it did not throw.
std::string ErrorOf(const std::function<void()>& load)
{
    // ContentError is the one type caught here. A different exception leaves the helper and fails
    // the test instead of passing for a content message.
    try {
        load();
    } catch (const ContentError& error) {
        // The text is copied into the returned string, because the exception object is gone once
        // the handler ends.
        return error.what();
    }
    // The expected messages are not empty, so a load that wrongly succeeds shows up as a mismatch.
    return "";
}

struct BadTable {
    const char* name;
    // An owned string, since the cases about the text cap build their input by concatenation at
    // run time.
    std::string json;
    // Runs on the root table once parsing has succeeded. It is an empty lambda where the error
    // must come before a field is asked for.
    std::function<void(const ContentTable&)> read;
    // The whole message, compared for equality, so a change of wording in the loader has to be
    // made here too.
    std::string expected;
};

TEST(ContentFileTest, BadTablesNameTheFileTheEntryAndTheField)
{
    const std::vector<BadTable> cases = {
        {"missing nested field", R"({"ads": {}})", [](const ContentTable& t) { t.GetTable("ads").GetString("bannerID"); },
         R"(content/t.json: field "ads.bannerID" is missing)"},
        {"number where a text belongs", R"({"ads": {"bannerID": 5}})",
         [](const ContentTable& t) { t.GetTable("ads").GetString("bannerID"); },
         R"(content/t.json: field "ads.bannerID" must be a string, not a number)"},
        {"blank text", R"({"name": "  "})", [](const ContentTable& t) { t.GetNonEmptyString("name"); },
         R"(content/t.json: field "name" must not be empty)"},
        {"list entry", R"({"styles": [{"price": 1}, {"price": "12"}]})",
         [](const ContentTable& t) { t.GetEntries("styles")[1].GetFloat("price"); },
         R"(content/t.json: field "styles[1].price" must be a number, not a string)"},
        {"entry that is not a table", R"({"styles": [{"price": 1}, 7]})",
         [](const ContentTable& t) { t.GetEntries("styles"); },
         R"(content/t.json: field "styles[1]" must be a table ({ ... }), not a number)"},
        {"fraction where a count belongs", R"({"count": 2.5})", [](const ContentTable& t) { t.GetInt("count"); },
         R"(content/t.json: field "count" must be a whole number, not 2.5)"},
        {"count out of range", R"({"count": 3000000000})", [](const ContentTable& t) { t.GetInt("count"); },
         R"(content/t.json: field "count" must be a whole number up to 2147483647, not 3000000000)"},
        {"flag as text", R"({"on": "true"})", [](const ContentTable& t) { t.GetBool("on"); },
         R"(content/t.json: field "on" must be true or false, not a string)"},
        {"text list with a number", R"({"names": ["a", 2]})", [](const ContentTable& t) { t.GetStrings("names"); },
         R"(content/t.json: field "names[1]" must be a string, not a number)"},
        {"misspelt field", R"({"ads": {"bannerId": "b"}})",
         [](const ContentTable& t) { t.GetTable("ads").RejectUnknownFields({"bannerID"}); },
         R"(content/t.json: field "ads.bannerId" is not a known field here (known: bannerID); check its spelling and case)"},
        {"key written twice", R"({"styles": [{"a": 1}, {"a": 1, "b": {"c": 1, "c": 2}}]})",
         [](const ContentTable&) {}, R"(content/t.json: field "styles[1].b.c" is written twice; keep one of them)"},
        {"not JSON", "{\n  \"a\": 1,\n  \"b\" 2\n}", [](const ContentTable&) {},
         "content/t.json: is not valid JSON at line 3, column 7: syntax error while parsing object separator - "
         "unexpected number literal; expected ':'"},
        {"empty file", "", [](const ContentTable&) {},
         "content/t.json: is not valid JSON at line 1, column 1: syntax error while parsing value - unexpected end "
         "of input; expected '[', '{', or a literal"},
        {"top level is a list", "[1, 2]", [](const ContentTable&) {},
         "content/t.json: the top level must be a table ({ ... })"},
        {"number beyond a double", R"({"ads": {"bannerID": "b", "x": 1e999}})", [](const ContentTable&) {},
         R"(content/t.json: field "ads.x" is a number too large to read; write a smaller one)"},
        // Keys come from the file: a newline or an escape in one must not split or drive the log.
        {"key with a newline written twice", R"({"a\nb": 1, "a\nb": 2})", [](const ContentTable&) {},
         R"(content/t.json: field "a\nb" is written twice; keep one of them)"},
        {"misspelt key with a terminal escape", R"({"ads": {"\u001b[2J\"x": 1}})",
         [](const ContentTable& t) { t.GetTable("ads").RejectUnknownFields({"bannerID"}); },
         R"(content/t.json: field "ads.\x1b[2J\"x" is not a known field here (known: bannerID); check its spelling and case)"},
        {"number beyond a double in a list", R"({"prices": [[1], [2, -1e400]]})", [](const ContentTable&) {},
         R"(content/t.json: field "prices[1][1]" is a number too large to read; write a smaller one)"},
        // A 50 MB line would be copied every frame it shows.
        {"text over the cap", R"({"line": ")" + std::string(ContentTable::kMaxTextBytes + 1, 'a') + R"("})",
         [](const ContentTable& t) { t.GetString("line"); },
         R"(content/t.json: field "line" is a text of 4097 bytes; a text here holds at most 4096)"},
        {"text in a list over the cap", R"({"lines": ["a", ")" + std::string(5000, 'a') + R"("]})",
         [](const ContentTable& t) { t.GetStrings("lines"); },
         R"(content/t.json: field "lines[1]" is a text of 5000 bytes; a text here holds at most 4096)"},
        {"number out of its range", R"({"price": 1e30})", [](const ContentTable& t) { t.GetFloatIn("price", 0, 100); },
         R"(content/t.json: field "price" must be from 0 to 100, not 1e+30)"},
        {"negative number", R"({"price": -1})", [](const ContentTable& t) { t.GetFloatIn("price", 0, 100); },
         R"(content/t.json: field "price" must be from 0 to 100, not -1)"},
        {"count out of its range", R"({"count": 7})", [](const ContentTable& t) { t.GetIntIn("count", 1, 6); },
         R"(content/t.json: field "count" must be from 1 to 6, not 7)"},
    };
    for (const BadTable& c : cases) {
        SCOPED_TRACE(c.name);
        // The parsed file is a temporary that lives until the end of this full expression, so the
        // root passed to read stays valid while it runs.
        EXPECT_EQ(ErrorOf([&] { c.read(ContentFile::Parse(c.json, kFile).root()); }), c.expected);
    }
}

// What stands in a table's place is named, never waited on; a file over the cap is not
// parsed (50 MB took minutes).
TEST(ContentFileTest, AFileThatIsNoTableIsNamedWithoutWaiting)
{
    struct Target {
        const char* name;
        // Puts the thing under test at the given path, or leaves the path empty for the missing
        // file.
        std::function<void(const std::filesystem::path&)> make;
        std::string expected;
    };
    // Opening a FIFO for reading normally blocks until a writer appears, so a loader that opened
    // the path before looking at its type would hang here rather than fail. The ASSERT inside the
    // lambda leaves just the lambda: a failed mkfifo is recorded and the loop goes on.
    const Target targets[] = {
        {"Missing", [](const std::filesystem::path&) {}, "cannot be read: there is no file"},
        {"Fifo", [](const std::filesystem::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         "is a FIFO (named pipe); a content table must be a regular file"},
        {"Folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); },
         "is a directory; a content table must be a regular file"},
        {"OverTheCap",
         [](const std::filesystem::path& p) {
             // Seven bytes before the filler and two after it make 1048576 + 9 = 1048585, the size
             // in the expected message. The stream is a temporary, so it is flushed and closed at
             // the end of the statement, before the loader looks at the file.
             std::ofstream(p) << "{\"a\": \"" << std::string(ContentFile::kMaxFileBytes, 'x') << "\"}";
         },
         "is 1048585 bytes, larger than the 1048576 a content table may hold"},
    };
    for (const Target& target : targets) {
        SCOPED_TRACE(target.name);
        // A folder per target, because they all use the name t.json, and mkfifo fails on a path
        // that is already taken.
        test::TempContentFolder folder;
        const std::filesystem::path path = std::filesystem::path(folder.path()) / "t.json";
        target.make(path);
        const std::string error = ErrorOf([&] { ContentFile::LoadFrom(path, kFile); });
        // The message must begin with the display name, not with the temporary path the file was
        // read from.
        EXPECT_THAT(error, StartsWith(std::string(kFile) + ": "));
        // A substring is enough here: the message for a missing file can go on with the path,
        // which depends on the temporary folder.
        EXPECT_THAT(error, HasSubstr(target.expected));
    }
}

TEST(ContentFileTest, GoodTablesReadBackTheirValues)
{
    // Kept in a named local so that the tables read from it below do not outlive it.
    const ContentFile file = ContentFile::Parse(
        R"({"name": "Fade", "count": -3, "price": 12.5, "on": false, "tags": ["a", "b"],
            "styles": [{"price": 1}, {"price": 2}]})",
        kFile);
    const ContentTable& root = file.root();
    EXPECT_EQ(root.GetString("name"), "Fade");
    EXPECT_EQ(root.GetInt("count"), -3);
    EXPECT_FLOAT_EQ(root.GetFloat("price"), 12.5f);
    // A whole number is accepted where a float is asked for. The reverse holds only without a
    // fraction: GetInt takes the 2 below but refuses 2.5.
    EXPECT_FLOAT_EQ(root.GetFloat("count"), -3.0f);
    EXPECT_FALSE(root.GetBool("on"));
    EXPECT_EQ(root.GetStrings("tags"), (std::vector<std::string>{"a", "b"}));
    // ASSERT rather than EXPECT, since the next line indexes entry 1 and must not run on a shorter
    // list.
    ASSERT_EQ(root.GetEntries("styles").size(), 2u);
    EXPECT_EQ(root.GetEntries("styles")[1].GetInt("price"), 2);
    // Has reports presence, not truth: "on" is stored as false and still counts.
    EXPECT_TRUE(root.Has("on"));
    EXPECT_FALSE(root.Has("off"));
}

TEST(ContentFileTest, AJsonEchoOfTheBadTextStaysOutOfTheMessage)
{
    // The text value has no closing quote; the last quote in the source belongs to the raw string.
    // The parser therefore fails while it is inside the value, where echoing what it had read
    // would put the value into the message.
    const std::string error = ErrorOf([] { ContentFile::Parse(R"({"sdkKey": "hidden-value)", kFile); });
    EXPECT_THAT(error, StartsWith("content/t.json: is not valid JSON at line 1, column"));
    // Not has no using declaration; it is found through its argument, whose type lives in the
    // testing namespace.
    EXPECT_THAT(error, Not(HasSubstr("hidden")));
}

TEST(ContentFileTest, FilesAreFoundThroughTheOverrideFolderOrTheSourceTree)
{
    test::TempContentFolder folder;
    {
        // Limited to the inner block, so the override is gone before the source tree is tried.
        test::ScopedEnv dir(ContentPaths::kOverrideVariable, folder.path());
        // With the override set, messages name the file by its full path in that folder instead of
        // by "content/".
        EXPECT_EQ(ErrorOf([] { ContentFile::Load("absent.json"); }),
                  folder.path() + "/absent.json: cannot be read: there is no file \"" + folder.path() +
                      "/absent.json\" (set BD_CONTENT_DIR to the folder holding the content tables)");
        folder.Write("t.json", R"({"ads": {"x": 1}})");
        EXPECT_EQ(ErrorOf([] { ContentFile::Load("t.json").root().GetTable("ads").GetString("x"); }),
                  folder.path() + "/t.json: field \"ads.x\" must be a string, not a number");
    }
    ::unsetenv(ContentPaths::kOverrideVariable);
    // With the variable cleared, the displayed name is the short relative one, while Resolve must
    // still lead to a regular file on disk.
    EXPECT_EQ(ContentPaths::DisplayName("deployment.json"), "content/deployment.json");
    EXPECT_TRUE(std::filesystem::is_regular_file(ContentPaths::Resolve("deployment.json")));
}

// ---- the deployment file --------------------------------------------------------

const char* kGoodAds = R"("PackageName": "com.seedstudio.barberday", "sdkKey": "k-1",
    "RectBannerPosition": "CenterLeft", "rectbannerID": "m", "bannerPosition": "bottom-center",
    "appOpenID": "a", "bannerID": "b", "interstitialID": "i", "rewardedID": "r")";
// Like kGoodAds, the fields of a table without the outer braces, which DeploymentWith adds.
// kGoodAds leaves out fullscreenPacingSeconds and still loads, so that field is optional.
const char* kGoodStudio =
    R"("websiteURL": "https://seedstudio.example/", "privacyPolicyURL": "https://seedstudio.example/privacy")";

std::string DeploymentWith(const std::string& ads, const std::string& studio = kGoodStudio)
{
    // The fields are pasted in unchecked, so a caller can pass faulty ones, but they must not end
    // in a comma.
    return "{\"ads\": {" + ads + "}, \"studio\": {" + studio + "}}";
}

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    // Changes the first match only. If the text is absent, find returns npos and replace throws
    // std::out_of_range, so a case that no longer fits the good text fails instead of testing it
    // unaltered.
    text.replace(text.find(from), from.size(), to);
    return text;
}

TEST(DeploymentSettingsTest, TheCommittedFileLoads)
{
    ::unsetenv(AdsSettings::kSdkKeyVariable);
    // The key variable was cleared just before, so sdkKey has to come from the file.
    const AdsSettings ads = AdsSettings::Load();
    EXPECT_EQ(ads.PackageName, "com.seedstudio.barberday");
    EXPECT_EQ(ads.bannerPosition, AdAnchor::BottomCenter);
    EXPECT_EQ(ads.RectBannerPosition, AdAnchor::CenterLeft);
    EXPECT_FALSE(ads.sdkKey.empty());
    // Pointers let the loop look at each id without copying it. A committed id without the "test-"
    // prefix fails here.
    for (const std::string* id : {&ads.rectbannerID, &ads.appOpenID, &ads.bannerID, &ads.interstitialID, &ads.rewardedID}) {
        EXPECT_THAT(*id, StartsWith("test-"));
    }
    const StudioLinks links = StudioLinks::Load();
    EXPECT_THAT(links.websiteURL, StartsWith("https://"));
    EXPECT_THAT(links.privacyPolicyURL, StartsWith("https://"));
}

TEST(DeploymentSettingsTest, AMissingOrMalformedSettingFailsWithFileAndField)
{
    const std::string good = kGoodAds;
    struct Case {
        const char* name;
        std::string json;
        std::string expected;
    };
    // Removing a field takes its comma along, so the rest stays valid JSON and the error is about
    // the field. The misspelt case searches for "bannerID" with its quotes, because the bare word
    // would first match inside rectbannerID. That table both lacks bannerID and has an unknown
    // bannerId; the expected message names the unknown one, so unknown fields must be rejected
    // before bannerID is read.
    const std::vector<Case> cases = {
        {"unit id missing", DeploymentWith(Replaced(good, R"("interstitialID": "i", )", "")),
         R"(content/deployment.json: field "ads.interstitialID" is missing)"},
        {"unit id not a text", DeploymentWith(Replaced(good, R"("rewardedID": "r")", R"("rewardedID": 4)")),
         R"(content/deployment.json: field "ads.rewardedID" must be a string, not a number)"},
        {"sdk key empty", DeploymentWith(Replaced(good, R"("sdkKey": "k-1")", R"("sdkKey": "")")),
         R"(content/deployment.json: field "ads.sdkKey" must not be empty)"},
        {"unknown anchor", DeploymentWith(Replaced(good, R"("bottom-center")", R"("Middle")")),
         R"(content/deployment.json: field "ads.bannerPosition" must be one of TopLeft, TopCenter, TopRight, )"
         R"(Centered, CenterLeft, CenterRight, BottomLeft, BottomCenter, BottomRight, not "Middle")"},
        {"package name that would change the link",
         DeploymentWith(Replaced(good, "com.seedstudio.barberday", "com.x&id=evil")),
         R"(content/deployment.json: field "ads.PackageName" must be a package name like "com.studio.game" )"
         R"((letters, digits, '.' and '_'), not "com.x&id=evil")"},
        {"misspelt unit id", DeploymentWith(Replaced(good, "\"bannerID\"", "\"bannerId\"")),
         R"(content/deployment.json: field "ads.bannerId" is not a known field here (known: PackageName, sdkKey, )"
         R"(RectBannerPosition, rectbannerID, bannerPosition, appOpenID, bannerID, interstitialID, rewardedID, )"
         R"(fullscreenPacingSeconds); )"
         R"(check its spelling and case)"},
        {"no ads table", R"({"studio": {}})", R"(content/deployment.json: field "ads" is missing)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The text is parsed under the deployment file's display name, so the messages match those
        // for the real file without reading it.
        EXPECT_EQ(ErrorOf([&] { AdsSettings::FromFile(ContentFile::Parse(c.json, "content/deployment.json")); }),
                  c.expected);
    }
    // The studio links have their own loader, so this case stands outside the table. The searched
    // text includes the last path segment, as the website link before it starts the same way.
    EXPECT_EQ(ErrorOf([&] {
                  StudioLinks::FromFile(ContentFile::Parse(
                      DeploymentWith(good, Replaced(kGoodStudio, "https://seedstudio.example/privacy",
                                                    "http://seedstudio.example/privacy")),
                      "content/deployment.json"));
              }),
              R"(content/deployment.json: field "studio.privacyPolicyURL" must be an https:// link without )"
              R"(spaces, not "http://seedstudio.example/privacy")");
}

TEST(DeploymentSettingsTest, TheEnvironmentKeyReplacesTheFilesTestKey)
{
    test::TempContentFolder folder;
    folder.Write("deployment.json", DeploymentWith(kGoodAds));
    // Declared after folder and so destroyed before it: the variable stops pointing there before
    // the folder's own cleanup runs.
    test::ScopedEnv dir(ContentPaths::kOverrideVariable, folder.path());
    {
        // Set for the inner block only. The load after it returns "k-1" again, which shows that
        // Load consults the environment on each call and keeps no earlier result.
        test::ScopedEnv key(AdsSettings::kSdkKeyVariable, "release-key");
        EXPECT_EQ(AdsSettings::Load().sdkKey, "release-key");
    }
    EXPECT_EQ(AdsSettings::Load().sdkKey, "k-1");
    // The file says "bottom-center" where the anchor list spells it BottomCenter.
    EXPECT_EQ(AdsSettings::Load().bannerPosition, AdAnchor::BottomCenter) << "anchors ignore case and dashes";
}

} // namespace
} // namespace bd
