/*
 * Checks the corners of the script language and of the clock that plays it. The parser cases hand
 * text to ScriptParser::Parse and compare the actions and errors it returns. The timing case
 * attaches a ScriptPlayer to an engine and steps it by hand until the scripted key shows up in
 * Input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/script/ScriptParser.h"
#include "platform/script/ScriptPlayer.h"

namespace bd {
namespace {

// Numbers, quotes and comments as people write them in scripts.
TEST(ScriptParserEdges, NumbersQuotesAndCommentsReadAsWritten)
{
    const char* text = "at 0 axis Horizontal -0.8\n"
                       "at .5 axis Vertical -1\n"
                       "after 1e-1 press \"A # not a comment\"\n"
                       "at 1 press Play#Btn\n"
                       "at 1 key tap Space\r\n"
                       "after +0.5 button \"Cash Register\" down\n"
                       "at 2";
    const ScriptParser::Result result = ScriptParser::Parse(text, "edge.script");
    // The bad line costs one error and no action, so seven lines give six actions.
    ASSERT_EQ(1u, result.errors.size());
    EXPECT_EQ(0u, result.errors[0].find("edge.script:7: the action is missing"));
    ASSERT_EQ(6u, result.actions.size());
    EXPECT_FLOAT_EQ(-0.8f, result.actions[0].value);
    EXPECT_DOUBLE_EQ(0.5, result.actions[1].time);
    EXPECT_FLOAT_EQ(-1.0f, result.actions[1].value);
    // A time after "after" is added to that of the action before it: 0.5 + 0.1 = 0.6, and for the
    // last action 1 + 0.5 = 1.5.
    EXPECT_DOUBLE_EQ(0.6, result.actions[2].time);
    EXPECT_EQ("A # not a comment", result.actions[2].name);
    // Without quotes a # ends the line even in the middle of a word.
    EXPECT_EQ("Play", result.actions[3].name);
    // This line ends in a carriage return and a newline; neither may stick to the key name.
    EXPECT_EQ(KeyCode::Space, result.actions[4].key);
    EXPECT_DOUBLE_EQ(1.5, result.actions[5].time);
    EXPECT_EQ("Cash Register", result.actions[5].name);
    EXPECT_EQ(ScriptVerb::ButtonDown, result.actions[5].verb);
}

TEST(ScriptParserEdges, MalformedNumbersAreRefused)
{
    for (const char* time : {"1..5", "nan", "inf", "0x10", "1s", "--1"}) {
        const ScriptParser::Result result = ScriptParser::Parse(std::string("at ") + time + " key tap Space", "t");
        EXPECT_EQ(1u, result.errors.size()) << time;
    }
}

// A fixed frame time that is not exact in binary (0.02 s) still runs an action on the
// frame whose time reaches it, not one frame later.
TEST(ScriptPlayerTiming, AnActionRunsOnTheFrameItsTimeIsReachedWhateverTheFrameTime)
{
    struct Case {
        float dt;
        const char* at;
        int frame;
    };
    for (const Case c : {Case{0.02f, "1", 50}, Case{0.03f, "0.9", 30}, Case{1.0f / 60.0f, "1", 60}}) {
        SCOPED_TRACE(c.at);
        Engine engine;
        std::unique_ptr<ScriptPlayer> player =
            ScriptPlayer::FromText(std::string("at ") + c.at + " key tap Space\n", "timing.script");
        ASSERT_FALSE(player->failed()) << player->errorMessage();
        player->Attach(engine);
        int frame = -1;
        // Stops at the first key-down; if none comes in 200 frames, frame stays -1 and the
        // comparison fails.
        for (int i = 0; i < 200 && frame < 0; ++i) {
            engine.Step(c.dt);
            if (Input::GetKeyDown(KeyCode::Space)) {
                frame = Time::frameCount();
            }
        }
        EXPECT_EQ(c.frame, frame);
    }
}

} // namespace
} // namespace bd
