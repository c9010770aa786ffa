#include "platform/audio/SoundBank.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/audio/ClipRecipe.h"
#include "platform/audio/synth/SynthVoice.h"

namespace bd {
namespace {

TEST(SoundBank, UnknownNamesAndBadRecipesFailWithTheName)
{
    const synth::SynthVoice beep[] = {{.hold = 0.05f}};
    const ClipRecipe two[] = {{.name = "Beep", .voices = beep}, {.name = "Boop", .voices = beep}};
    const SoundBank bank{two};
    EXPECT_EQ(bank.Find("NoSuchClip"), nullptr);
    try {
        (void)bank.Get("NoSuchClip");
        FAIL() << "expected std::out_of_range";
    } catch (const std::out_of_range& error) {
        EXPECT_NE(std::string(error.what()).find("NoSuchClip"), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("Beep, Boop"), std::string::npos) << error.what();
    }

    const ClipRecipe twice[] = {{.name = "Beep", .voices = beep}, {.name = "Beep", .voices = beep}};
    EXPECT_THROW(SoundBank{twice}, std::invalid_argument);
    const ClipRecipe empty[] = {{.name = "Nothing"}};
    EXPECT_THROW(SoundBank{empty}, std::invalid_argument);
    const synth::SynthVoice silentPitch[] = {{.hold = 0.05f, .freq = 0.0f}};
    const ClipRecipe badVoice[] = {{.name = "Broken", .voices = silentPitch}};
    try {
        SoundBank bank{badVoice};
        FAIL() << "expected std::invalid_argument";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("'Broken', voice 0"), std::string::npos) << error.what();
    }
}

} // namespace
} // namespace bd
