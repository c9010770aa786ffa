/*
 * Builds the whole WAV image in memory, a 44-byte header followed by the samples, and writes it in
 * one go. The Put helpers append the fields byte by byte, low byte first as WAV requires, so the
 * result does not depend on the machine's byte order. WriteWavFiles runs this for each clip in
 * turn; a failure throws and leaves the files already written.
 */
#include "platform/audio/WavFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace bd {

namespace {

void PutU16(std::vector<char>& out, std::uint16_t value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

void PutU32(std::vector<char>& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

// The tag must have at least four characters; its terminator is not written.
void PutTag(std::vector<char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

} // namespace

void WriteWav(const AudioClip& clip, const std::filesystem::path& path)
{
    constexpr std::uint16_t kBytesPerSample = 2;
    const std::uint64_t dataBytes = static_cast<std::uint64_t>(clip.sampleCount()) * kBytesPerSample;
    // The RIFF size field is 32 bits and counts the data plus 36 header bytes, which are the 44
    // less the leading tag and the size field itself. A larger clip would wrap it.
    if (dataBytes > 0xFFFFFFFFull - 36) {
        throw std::runtime_error("WriteWav: clip '" + clip.name() + "' is too long for a WAV file");
    }
    const auto rate = static_cast<std::uint32_t>(clip.frequency());

    std::vector<char> bytes;
    bytes.reserve(44 + dataBytes);
    PutTag(bytes, "RIFF");
    PutU32(bytes, static_cast<std::uint32_t>(36 + dataBytes));
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    PutU32(bytes, 16);     // fmt chunk size
    PutU16(bytes, 1);      // PCM
    PutU16(bytes, 1);      // mono
    PutU32(bytes, rate);
    // Bytes per second: 48000 Hz in mono gives 96000.
    PutU32(bytes, rate * kBytesPerSample);
    PutU16(bytes, kBytesPerSample);
    PutU16(bytes, 16);     // bits per sample
    PutTag(bytes, "data");
    PutU32(bytes, static_cast<std::uint32_t>(dataBytes));
    for (float sample : clip.samples()) {
        // NaN is handled apart because clamp would let it through, and lround has no defined
        // result for it.
        float clipped = std::isnan(sample) ? 0.0f : std::clamp(sample, -1.0f, 1.0f);
        // Scaling by 32767 keeps both ends in range: 1 becomes 32767 and -1 becomes -32767.
        auto value = static_cast<std::int16_t>(std::lround(clipped * 32767.0f));
        PutU16(bytes, static_cast<std::uint16_t>(value));
    }

    // Opened, and so truncated, only after the samples are at hand; if fetching them throws, an
    // existing file is left as it was.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        throw std::runtime_error("WriteWav: cannot open '" + path.string() + "' for writing: " + std::strerror(errno));
    }
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        throw std::runtime_error("WriteWav: writing '" + path.string() + "' failed: " + std::strerror(errno));
    }
}

void WriteWavFiles(std::span<const AudioClip> clips, const std::filesystem::path& directory)
{
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) {
        throw std::runtime_error("WriteWavFiles: cannot create '" + directory.string() + "': " + error.message());
    }
    for (const AudioClip& clip : clips) {
        WriteWav(clip, directory / (clip.name() + ".wav"));
    }
}

} // namespace bd
