/*
 * Breaks the shipped deployment.json with one edit per table row and checks the error that
 * CheckGameContent returns. A row's edit is applied to the shipped text, the result is written to
 * a temporary folder, and an environment variable points the check there.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "platform/content/ContentPaths.h"
#include "scenes/GameScenes.h"
#include "tests/support/GatewayTestSupport.h"

namespace bd {
namespace {

using ::testing::HasSubstr;

struct DeploymentEdit {
    const char* name;
    const char* find;    // text of the shipped deployment.json to replace
    const char* replace;
    const char* expected; // in the start's error
};

// Every unknown key stops the start, at the top level as below it, naming file and key.
const DeploymentEdit kEdits[] = {
    {"UnknownTopLevelTable", "\"studio\"", "\"studoi\"",
     "deployment.json: field \"studoi\" is not a known field here (known: ads, studio)"},
    {"ExtraTopLevelKey", "{\n", "{\n  \"adsEnabled\": false,\n",
     "deployment.json: field \"adsEnabled\" is not a known field here"},
    {"TopLevelKeyWithANewline", "{\n", "{\n  \"ads\\nstudio\": 1,\n", "field \"ads\\nstudio\" is not a known field"},
    {"UnknownKeyBelow", "\"websiteURL\"", "\"webSite\"", "field \"studio.webSite\" is not a known field here"},
};

// GoogleTest finds this overload by argument type and prints the row's name instead of its raw
// bytes.
void PrintTo(const DeploymentEdit& edit, std::ostream* out) { *out << edit.name; }

class DeploymentCheck : public ::testing::TestWithParam<DeploymentEdit> {};

TEST_P(DeploymentCheck, StopsTheStartNamingFileAndKey)
{
    std::ifstream shipped(std::string(BD_SOURCE_DIR) + "/content/deployment.json");
    std::string text((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
    const std::size_t at = text.find(GetParam().find);
    // An edit whose text has left the shipped file stops here; replace would throw on npos.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string(GetParam().find).size(), GetParam().replace);
    test::TempContentFolder folder;
    folder.Write("deployment.json", text);

    std::string problem;
    {
        test::ScopedEnv dir(ContentPaths::kOverrideVariable, folder.path());
        problem = CheckGameContent();
    }

    EXPECT_THAT(problem, HasSubstr(GetParam().expected));
    // The row whose key holds a JSON newline escape matters here: the error must print that
    // newline as backslash and n.
    EXPECT_EQ(problem.find('\n'), std::string::npos) << "one line: " << problem;
}

// Row names become part of the test names, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Edits, DeploymentCheck, ::testing::ValuesIn(kEdits),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace bd
