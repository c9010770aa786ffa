#pragma once
#include <filesystem>
#include <span>

#include "platform/audio/AudioClip.h"

namespace bd {

// Writes clips as 16-bit PCM mono WAV files, for listening to the synthesised
// sounds outside the game (a developer's check, the audio tests). Samples beyond
// [-1, 1] are clipped. Throws std::runtime_error naming the path when it cannot write.
void WriteWav(const AudioClip& clip, const std::filesystem::path& path);

// One "<name>.wav" per clip in `directory` (created if missing).
void WriteWavFiles(std::span<const AudioClip> clips, const std::filesystem::path& directory);

} // namespace bd
