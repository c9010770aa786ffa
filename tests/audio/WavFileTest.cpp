/*
 * Writes clips to WAV files and reads the raw bytes back, so the header and samples are checked
 * against the format itself and not through a reader of the game's own. Small helpers decode
 * little-endian fields at fixed offsets. The last test covers the clip's own checks and its length
 * in seconds.
 */
#include "platform/audio/WavFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>
#include <unistd.h>

namespace bd {
namespace {

std::vector<unsigned char> ReadAll(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::uint32_t U32(const std::vector<unsigned char>& b, std::size_t at)
{
    // The top byte is widened to unsigned first, as shifting a value of 128 or more by 24 would
    // reach the sign bit of an int.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t U16(const std::vector<unsigned char>& b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8)); }
std::int16_t S16(const std::vector<unsigned char>& b, std::size_t at) { return static_cast<std::int16_t>(U16(b, at)); }
std::string Tag(const std::vector<unsigned char>& b, std::size_t at) { return std::string(b.begin() + at, b.begin() + at + 4); }

class WavFileTest : public ::testing::Test {
protected:
    // The process id keeps test processes running at the same time from sharing a file.
    std::filesystem::path path_ = std::filesystem::temp_directory_path() / ("bd_wavfile_test-" + std::to_string(::getpid()) + ".wav");
    void TearDown() override { std::filesystem::remove(path_); }
};

TEST_F(WavFileTest, WritesA16BitMonoPcmHeaderAndTheSamples)
{
    // Odd count, values at and beyond full scale, a NaN.
    AudioClip clip("probe", 22050, {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 1.7f, -3.0f, std::nanf("")});
    WriteWav(clip, path_);
    std::vector<unsigned char> b = ReadAll(path_);
    // This has to stop the test on a mismatch, because the helpers index without bounds checks.
    // Eight samples of 2 bytes after a 44-byte header make 60.
    ASSERT_EQ(b.size(), 44u + 2u * 8u);
    EXPECT_EQ(Tag(b, 0), "RIFF");
    EXPECT_EQ(U32(b, 4), b.size() - 8);
    EXPECT_EQ(Tag(b, 8), "WAVE");
    EXPECT_EQ(Tag(b, 12), "fmt ");
    EXPECT_EQ(U32(b, 16), 16u);
    EXPECT_EQ(U16(b, 20), 1u);      // PCM
    EXPECT_EQ(U16(b, 22), 1u);      // channels
    EXPECT_EQ(U32(b, 24), 22050u);  // sample rate
    EXPECT_EQ(U32(b, 28), 44100u);  // byte rate
    EXPECT_EQ(U16(b, 32), 2u);      // block align
    EXPECT_EQ(U16(b, 34), 16u);     // bits
    EXPECT_EQ(Tag(b, 36), "data");
    EXPECT_EQ(U32(b, 40), 16u);
    // Values past full scale are clamped, so 1.7 gives 32767, and NaN becomes 0. The tolerance of
    // 1 allows for rounding, as 0.5 * 32767 is 16383.5.
    const std::int16_t expected[] = {0, 16384, -16384, 32767, -32767, 32767, -32767, 0};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_NEAR(S16(b, 44 + 2 * i), expected[i], 1) << "sample " << i;
    }
}

TEST_F(WavFileTest, AnUnwritablePathFailsNamingIt)
{
    AudioClip clip("probe", 48000, {0.0f});
    // The parent directory is not created, so the file cannot be opened.
    std::filesystem::path bad = std::filesystem::temp_directory_path() / "bd_no_such_dir" / "x.wav";
    try {
        WriteWav(clip, bad);
        FAIL() << "expected std::runtime_error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(bad.string()), std::string::npos);
    }
}

TEST(AudioClip, RejectsAnEmptyNameOrABadRate)
{
    EXPECT_THROW(AudioClip("", 48000, {}), std::invalid_argument);
    EXPECT_THROW(AudioClip("x", 0, {}), std::invalid_argument);
    AudioClip clip("x", 48000, std::vector<float>(24000));
    EXPECT_FLOAT_EQ(clip.length(), 0.5f);
}

} // namespace
} // namespace bd
