/*
 * Runs the game with --help and looks for the entries of SceneTable::all in the list it prints, so
 * a scene added to that table is checked without a change here.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/SceneTable.h"
#include "tests/support/GameProcess.h"

namespace bd {
namespace {

using test::GameRun;
using test::RunGame;
using test::TempFolder;

// --help names every scene --scene takes, previews and tools included, each with its line.
TEST(HelpTest, ListsEveryScene)
{
    TempFolder home;
    const GameRun run = RunGame({"--help"}, home.path(), std::chrono::seconds(20));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::size_t list = run.out.find("Scenes (--scene NAME):");
    ASSERT_NE(list, std::string::npos) << run.out;
    for (const GameScene& scene : SceneTable::all) {
        // The line break, indent and closing space pin the whole name, so a longer name that
        // begins the same does not count.
        const std::string line = "\n  " + std::string(scene.name) + " ";
        const std::size_t at = run.out.find(line, list);
        ASSERT_NE(at, std::string::npos) << scene.name << " is missing from:\n" << run.out.substr(list);
        EXPECT_NE(run.out.find(std::string(scene.about), at), std::string::npos) << scene.name;
        // Searching for an empty text succeeds at once, so the check above cannot notice a missing
        // description.
        EXPECT_FALSE(scene.about.empty()) << scene.name << " needs a line on what it shows";
    }
}

} // namespace
} // namespace bd
