#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bd {

enum class AudioPlayKind {
    OneShot, // PlayOneShot, over whatever the source plays
    Once,    // Play of a non-looping clip
    Loop,    // Play of a looping clip
};

std::string_view AudioPlayKindName(AudioPlayKind kind);

// One start of a clip, as AudioSource reports it.
struct AudioPlayRecord {
    double time = 0.0;   // unscaled seconds since the engine started (game pauses do not hold sound)
    std::int64_t frame = 0;
    std::string clip;
    std::string source;  // the name of the source's object
    float volume = 0.0f; // the gain it started at: volume x scale, 0 while the source is muted
    AudioPlayKind kind = AudioPlayKind::OneShot;
};

// Collects every clip started while it lives, so tests and checked runs can see what
// played at what volume. Recorders nest: the newest one receives the records. With
// none alive, plays cost nothing extra. Main thread only.
class AudioRecorder {
public:
    AudioRecorder();
    ~AudioRecorder();
    AudioRecorder(const AudioRecorder&) = delete;
    AudioRecorder& operator=(const AudioRecorder&) = delete;

    // True when a recorder is listening (callers skip building records otherwise).
    static bool listening();
    // Hands the record to the newest recorder; dropped when there is none.
    static void Record(AudioPlayRecord record);

    const std::vector<AudioPlayRecord>& records() const { return records_; }
    std::size_t count(std::string_view clip) const;
    // The newest record of `clip`, or null.
    const AudioPlayRecord* last(std::string_view clip) const;
    void clear() { records_.clear(); }

private:
    std::vector<AudioPlayRecord> records_;
    AudioRecorder* previous_;
};

} // namespace bd
