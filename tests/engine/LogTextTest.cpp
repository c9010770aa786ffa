/*
 * Runs Printable and Quoted over one table of texts and compares the whole result, so a change to
 * the escapes, the length limit or the wording of the size note fails here.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/LogText.h"

namespace bd {
namespace {

struct EchoCase {
    const char* name;
    std::string text;
    std::string printable;
    std::string quoted;
};

// 1 << 20 is 1048576, the size the expected text names.
const std::string kLong(1 << 20, 'b');
// 299 ASCII bytes, then a two-byte character across the 300-byte cut.
const std::string kCutInACharacter = std::string(299, 'a') + "\xc3\xa9" + std::string(400, 'z');

TEST(LogText, EscapesControlBytesAndCapsLongText)
{
    // Text exactly at the cap passes whole. The cut case has 299 + 2 + 400 = 701 bytes, and the
    // cut falls back to 299 rather than split the character. The size counts the original bytes
    // and stands outside the quotes.
    const EchoCase cases[] = {
        {"Plain", "shop", "shop", "\"shop\""},
        {"Escape", "a\x1b[2Jb\n", "a\\x1b[2Jb\\n", "\"a\\x1b[2Jb\\n\""},
        {"QuoteAndBackslash", "a\"b\\", "a\"b\\", "\"a\\\"b\\\\\""},
        {"Utf8Passes", "caf\xc3\xa9", "caf\xc3\xa9", "\"caf\xc3\xa9\""},
        {"AtTheCap", std::string(kMaxEchoedBytes, 'c'), std::string(kMaxEchoedBytes, 'c'),
         "\"" + std::string(kMaxEchoedBytes, 'c') + "\""},
        {"AMegabyte", kLong, std::string(kEchoedStartBytes, 'b') + "... (1048576 bytes in all)",
         "\"" + std::string(kEchoedStartBytes, 'b') + "...\" (1048576 bytes in all)"},
        {"CutBeforeACharacter", kCutInACharacter, std::string(299, 'a') + "... (701 bytes in all)",
         "\"" + std::string(299, 'a') + "...\" (701 bytes in all)"},
    };
    for (const EchoCase& c : cases) {
        EXPECT_EQ(Printable(c.text), c.printable) << c.name;
        EXPECT_EQ(Quoted(c.text), c.quoted) << c.name;
    }
}

} // namespace
} // namespace bd
