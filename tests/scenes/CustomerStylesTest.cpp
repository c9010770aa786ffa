/*
 * Customers are copied from the template and the styles they carry are compared with styles.json,
 * field by field. ReadStyleFile turns the table into plain records, and ExpectStylesOfFile sets
 * those beside the copy's StyleHandler. One test takes the template from a loaded day scene, the
 * other builds it directly with an edited table in a temporary content folder. That folder has to
 * be in force before the template is built and before the table is read, or the two sides would
 * describe different tables.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "base/PrefKeys.h"
#include "game/day/GameplayController.h"
#include "game/grooming/SelectedTool.h"
#include "game/customers/StyleHandler.h"
#include "platform/content/ContentFile.h"
#include "platform/content/ContentPaths.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "scenes/customers/ShopCustomers.h"
#include "tests/support/FrontendFixture.h"
#include "tests/support/GatewayTestSupport.h"

namespace bd::test {
namespace {

// What a customer must carry for each style, read straight from the file rather than
// through the game's loader, so neither a second copy nor the loader can drift from it.
struct FileStyle {
    // The member order matters, because ReadStyleFile fills these by position.
    std::string name, interaction;
    float price = 0.0f;
    int tool = 0;
    bool faceMask = false, coloring = false;
};

// Turns a tool's name in the table into the enumerator value expected in a style's machineValue.
// The spellings can differ: "Trimmer" stands for TimmerTool.
int ToolNumber(std::string_view tool)
{
    const std::pair<std::string_view, SelectedTool> tools[] = {
        {"Razor", SelectedTool::RazorTool},         {"Trimmer", SelectedTool::TimmerTool},
        {"FaceMask", SelectedTool::FaceMaskTool},   {"FaceShower", SelectedTool::FaceShowerTool},
        {"HairPaint", SelectedTool::HairPaintTool},
    };
    for (const auto& [name, value] : tools) {
        if (name == tool) {
            return static_cast<int>(value);
        }
    }
    // ADD_FAILURE records the failure without leaving the function; a fatal ASSERT would not
    // compile here, as the function returns a value. The -1 lets the remaining rows still be read.
    ADD_FAILURE() << "styles.json names an unknown tool " << tool;
    return -1;
}

// Rows keep the order of the file, since ExpectStylesOfFile pairs them with AllStyles by index.
std::vector<FileStyle> ReadStyleFile()
{
    std::vector<FileStyle> styles;
    for (const ContentTable& entry : ContentFile::Load("styles.json").root().GetEntries("styles")) {
        styles.push_back({entry.GetString("name"), entry.GetString("interaction"), entry.GetFloat("price"),
                          ToolNumber(entry.GetString("tool")), entry.GetBool("faceMask"), entry.GetBool("coloring")});
    }
    return styles;
}

void ExpectStylesOfFile(const StyleHandler& carried, const std::vector<FileStyle>& file)
{
    // A table of another length stops the comparison before its row count is used to index
    // AllStyles. The ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(file.size(), static_cast<std::size_t>(StyleHandler::kStyleCount));
    for (std::size_t s = 0; s < file.size(); ++s) {
        SCOPED_TRACE("style " + std::to_string(s) + " (" + file[s].name + ")");
        const Style& style = carried.AllStyles[s];
        EXPECT_EQ(style.styleName, file[s].name);
        EXPECT_EQ(style.intrectableString, file[s].interaction);
        EXPECT_FLOAT_EQ(style.cashValue, file[s].price);
        EXPECT_EQ(style.machineValue, file[s].tool);
        EXPECT_EQ(style.isFaceMask, file[s].faceMask);
        EXPECT_EQ(style.isColoringHair, file[s].coloring);
    }
}

// Each scene whose day copies customers: what a copy asks for, pays and needs is what
// styles.json says.
class DayCustomerStyles : public FrontendTest, public ::testing::WithParamInterface<std::string_view> {};

TEST_P(DayCustomerStyles, AreTheStylesOfTheStyleTable)
{
    // The prefs are set before Load, so the scene already finds day 2 and the Tutorial value when
    // it starts.
    prefs.SetInt(PrefKeys::Tutorial, 1);
    prefs.SetInt(PrefKeys::Day, 2);
    Load(GetParam());
    Step();
    GameplayController* day = GameplayController::instance;
    ASSERT_NE(day, nullptr);
    ASSERT_NE(day->Character, nullptr);
    // The check runs on a copy and not on the template itself, so a style field lost in
    // Instantiate would show as well.
    GameObject& customer = Instantiate(*day->Character, Vector3{}, Quaternion{});
    ExpectStylesOfFile(*customer.GetComponent<StyleHandler>(), ReadStyleFile());
}

INSTANTIATE_TEST_SUITE_P(Scenes, DayCustomerStyles, ::testing::Values(SceneTable::Shop.name, SceneTable::ShopCrowd.name),
                         [](const auto& info) {
                             // Test names may not contain hyphens, so they are dropped from the
                             // scene's name.
                             std::string name(info.param);
                             std::erase(name, '-');
                             return name;
                         });

// A designer's edit of the table reaches the template with nothing else changed.
TEST(CustomerTemplateStyles, FollowAnEditedStyleTable)
{
    std::ifstream shipped(std::string(BD_SOURCE_DIR) + "/content/styles.json");
    std::string text((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
    // The first pair spells out its type because the bare braces after it give the loop nothing to
    // deduce from.
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"\"Beard Trim\"", "\"Beard Tidy\""},
                                   {"\"price\": 18", "\"price\": 19.5"},
                                   {"\"tool\": \"FaceShower\"", "\"tool\": \"Razor\""}}) {
        // Only the first match is replaced, and an edit that finds nothing ends the test instead
        // of leaving that value as shipped.
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    TempContentFolder folder;
    folder.Write("styles.json", text);
    std::ifstream day(std::string(BD_SOURCE_DIR) + "/content/day.json"); // the price cap the table is checked against
    folder.Write("day.json", std::string((std::istreambuf_iterator<char>(day)), std::istreambuf_iterator<char>()));
    std::ifstream people(std::string(BD_SOURCE_DIR) + "/content/people.json"); // the customers' looks
    folder.Write("people.json", std::string((std::istreambuf_iterator<char>(people)), std::istreambuf_iterator<char>()));
    std::filesystem::create_directory_symlink(std::filesystem::path(BD_SOURCE_DIR) / "content" / "models",
                                              std::filesystem::path(folder.path()) / "models");
    // Declared after the folder, so it is destroyed before the folder is.
    ScopedEnv dir(ContentPaths::kOverrideVariable, folder.path());

    Engine engine;
    Scene& scene = engine.activeScene();
    Transform& view = scene.CreateGameObject("View").transform();
    GameObject& customer = Instantiate(AddCustomerTemplate(scene, &view, &view), Vector3{}, Quaternion{});
    const std::vector<FileStyle> edited = ReadStyleFile();
    // Without these three checks the test would also pass if the template and the reader had both
    // used the shipped table. They also tie the edits to rows: the name and price belong to style
    // 0, the tool to style 4.
    EXPECT_EQ(edited[0].name, "Beard Tidy");
    EXPECT_FLOAT_EQ(edited[0].price, 19.5f);
    EXPECT_EQ(edited[4].tool, static_cast<int>(SelectedTool::RazorTool));
    ExpectStylesOfFile(*customer.GetComponent<StyleHandler>(), edited);
}

} // namespace
} // namespace bd::test
