/*
 * Copies the game's content folder, damages one table in the copy and starts the shop headless on
 * it. A damaged table has to stop the start with status 2 and a short message that says which
 * table is wrong and why. The rows of kCases supply the edit and the expected text, and one
 * parameterised test runs them all. The order matters: copy, edit, then run with BD_CONTENT_DIR
 * naming the copy, so the tables in the source tree are not the ones edited.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/GameProcess.h"
#include "tests/support/GatewayTestSupport.h"

namespace bd {
namespace {

namespace fs = std::filesystem;
using test::GameRun;
using test::RunGame;
using test::TempFolder;

struct ContentCase {
    const char* name;
    const char* file;
    // Changes the copied table at `path`.
    std::function<void(const fs::path& path)> edit;
    // Looked for anywhere in the standard error, so a fragment is enough: the HugeTable text stops
    // before the limit's figure, and the FifoTable text begins at the file name because the folder
    // in front of it differs from run to run.
    const char* expected;
};

// Changes the first match alone, so a row's text must occur first in the entry its message names:
// `"hold": 0.02,` has to be met first in clips[0].voices[0]. When the table no longer holds the
// text, the ASSERT prints it and returns before anything is written. It leaves this function, not
// the test that called it.
void Replace(const fs::path& path, const std::string& find, const std::string& replace)
{
    std::string text = test::ReadBytes(path);
    const std::size_t at = text.find(find);
    ASSERT_NE(at, std::string::npos) << find;
    text.replace(at, find.size(), replace);
    test::WriteBytes(path, text);
}

// A renamed clip aborted the run (status 134) when the shop asked the bank for it; a FIFO
// was called "no file"; a huge file was parsed for minutes.
const ContentCase kCases[] = {
    {"RenamedClip", "sounds.json", [](const fs::path& p) { Replace(p, R"("name": "Footstep")", R"("name": "Steps")"); },
     R"(sounds.json: field "clips" has no clip named "Footstep")"},
    {"DuplicateClip", "sounds.json",
     [](const fs::path& p) { Replace(p, R"("name": "NormalTap")", R"("name": "buttonClick")"); },
     R"(sounds.json: field "clips[1].name" is "buttonClick", which clips[0] is named already)"},
    {"HourLongHold", "sounds.json", [](const fs::path& p) { Replace(p, R"("hold": 0.02,)", R"("hold": 3600,)"); },
     R"(sounds.json: field "clips[0].voices[0].hold" must be from 0 to 10)"},
    {"PriceOutOfRange", "tool_variants.json",
     [](const fs::path& p) { Replace(p, R"("price": 40,)", R"("price": 1e38,)"); },
     R"(tool_variants.json: field "razorSkins[1].price" must be from 0 to 100000)"},
    {"BadColourDigits", "tool_variants.json",
     [](const fs::path& p) { Replace(p, R"("#E2B33C")", R"("#GGGGGG")"); },
     R"(tool_variants.json: field "razorSkins[1].color" must be a colour like #RRGGBB)"},
    {"UnknownSkinPattern", "tool_variants.json",
     [](const fs::path& p) { Replace(p, R"("pattern": "weave")", R"("pattern": "tartan")"); },
     R"(tool_variants.json: field "razorSkins[2].pattern" must be one of plain, stripes, weave, brushed, bands)"},
    {"SkinPatternWithoutItsColour", "tool_variants.json",
     [](const fs::path& p) { Replace(p, R"("pattern": "stripes", "patternColor": "#F2F2EE",)", R"("pattern": "stripes",)"); },
     R"(tool_variants.json: field "trimmerSkins[0].patternColor" must give the pattern's colour)"},
    {"BadSkinFinish", "tool_variants.json",
     [](const fs::path& p) { Replace(p, R"("finish": "mirror", "pattern": "bands", "patternColor": "#59626E")", R"("finish": "shiny", "pattern": "bands", "patternColor": "#59626E")"); },
     R"(tool_variants.json: field "trimmerSkins[2].finish" must be one of matte, satin, gloss, mirror)"},
    {"BadTrimColour", "tool_variants.json",
     [](const fs::path& p) { Replace(p, R"("trim": "#E0B040")", R"("trim": "gold")"); },
     R"(tool_variants.json: field "trimmerSkins[1].trim" must be a colour like #RRGGBB)"},
    {"SkinFieldOnAMaskColour", "tool_variants.json",
     [](const fs::path& p) { Replace(p, R"({"name": "Black", "price": 0)", R"({"name": "Black", "pattern": "weave", "price": 0)"); },
     R"(tool_variants.json: field "maskColors[0].pattern")"},
    {"FifoTable", "sounds.json",
     [](const fs::path& p) {
         // mkfifo fails on a path that exists already, so the copied table has to go first.
         fs::remove(p);
         // Nothing ever opens the FIFO for writing, so a plain blocking open for reading would
         // wait without end. The check on run.hung is there for that.
         ASSERT_EQ(mkfifo(p.c_str(), 0600), 0);
     },
     "sounds.json\" is a FIFO (named pipe); a content table must be a regular file"},
    {"HugeTable", "tool_variants.json",
     [](const fs::path& p) { test::WriteBytes(p, "{\"x\": \"" + std::string(50 << 20, 'a') + "\"}"); },
     "a content table may hold"},
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in its reports, in
// place of the bytes of the struct.
void PrintTo(const ContentCase& c, std::ostream* out) { *out << c.name; }

class BadContent : public ::testing::TestWithParam<ContentCase> {};

TEST_P(BadContent, StopsTheStartWithStatusTwoNamingTheFileAndField)
{
    const ContentCase& c = GetParam();
    TempFolder home;
    const fs::path content = home / "content";
    fs::copy(fs::path(BD_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
    c.edit(content / c.file);

    // Declared outside the block so that the result outlives the ScopedEnv, which ends as soon as
    // the run is over.
    GameRun run;
    {
        test::ScopedEnv folder("BD_CONTENT_DIR", content.string());
        run = RunGame({"--headless", "--scene", "Shop", "--frames", "30", "--data-dir", (home / "d").string()},
                      home.path(), std::chrono::seconds(30));
    }

    EXPECT_FALSE(run.hung) << "the start must not wait on a table";
    EXPECT_EQ(run.status, 2) << run.err;
    // The output is cut to 2000 characters when printed, since a run that echoed the HugeTable row
    // would put 50 MiB into the test log.
    EXPECT_NE(run.err.find(c.expected), std::string::npos) << run.err.substr(0, 2000);
    // The C++ runtime prints these words when an exception escapes, so finding them means the run
    // aborted and did not report the table itself.
    EXPECT_EQ(run.err.find("terminate called"), std::string::npos) << run.err.substr(0, 2000);
    EXPECT_LT(run.err.size(), 4000u) << "one line, not the table echoed";
}

INSTANTIATE_TEST_SUITE_P(Tables, BadContent, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace bd
