#pragma once
#include <array>
#include <cstdint>
#include <mutex>

namespace bd {

class AudioClip;

// Identifies the AudioSource a voice belongs to; 0 is no source.
using AudioSourceId = std::uint32_t;

// The process-wide mixer: a fixed pool of voices (each a clip playing on behalf of an
// AudioSource, either its main clip or a one-shot) summed into interleaved stereo.
// An output backend pulls with Mix from its own thread; AudioSource drives the voices
// from the main thread. Without a device (headless, or none could be opened) the
// engine's frame hook calls Advance instead, so playback still runs in game time.
//
// Threading: one mutex guards the voice table. Mix holds it only to copy the table
// out and to write positions back; the mixing itself runs unlocked on the copy. A
// slot's generation changes whenever the main thread restarts or frees it, so a
// write-back never undoes a Play or Stop that happened during the mix.
class AudioMixer {
public:
    static constexpr int kVoiceCapacity = 64;
    static constexpr int kOutputChannels = 2;
    // The clips' rate; the headless clock and the SDL device ask for it too.
    static constexpr int kPreferredSampleRate = 48000;

    // Lives until the process exits (never destroyed, so a late audio callback or a
    // source freed during static destruction still finds it).
    static AudioMixer& Shared();

    AudioMixer() = default;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // ---- output side: one caller at a time (the device thread, or a test) ----
    // Writes `frames` interleaved stereo frames (2 floats each) at `sampleRate`,
    // resampling clips linearly, and advances every playing voice. Allocates nothing.
    void Mix(float* out, int frames, int sampleRate);

    // ---- main thread ----
    // Moves every playing voice on by `seconds` without producing sound.
    void Advance(double seconds);

    void SetMasterGain(float gain);
    float masterGain() const;
    // The mix's output stage: `gainDb` lifts the whole mix to the game's loudness, and a
    // peak limiter (instant attack, `releaseSeconds` back) keeps every sample within
    // `ceiling`, below full scale, so the device never clips and true peaks stay under
    // the ceiling's headroom. The default (0 dB, ceiling 1) is the plain clamp.
    void SetOutputStage(float gainDb, float ceiling, float releaseSeconds = 0.12f);
    float outputGainDb() const;
    // Silences the output (voices keep running), e.g. while a full-screen ad covers the game.
    void SetMuted(bool muted);
    bool muted() const;
    // True while an output device pulls the mixer: then the device, not the frame
    // hook, is the playback clock.
    void SetDeviceDriven(bool driven);
    bool deviceDriven() const;

    // Voice control on behalf of AudioSource. `gain` is the source's audible volume
    // (0 when muted); a one-shot also carries its own `scale`.
    AudioSourceId NewSourceId();
    // Starts the source's main clip from the beginning, replacing a main voice it had.
    // False when the pool is full of main voices (logged).
    bool PlayMain(AudioSourceId source, const AudioClip& clip, float gain, bool loop);
    // Adds a one-shot voice; a full pool gives up its oldest one-shot for it.
    bool PlayOneShot(AudioSourceId source, const AudioClip& clip, float gain, float scale);
    void StopSource(AudioSourceId source);
    // The source is going away with its object (a scene load, a Destroy): its main clip and
    // anything paused stop, but one-shots already sounding are let go to play to their end,
    // so a button's jingle is not cut by the scene it starts loading.
    void ReleaseSource(AudioSourceId source);
    // Ends the one-shots let go by ReleaseSource; the engine they played for is shutting down.
    void StopReleased();
    void StopMain(AudioSourceId source);
    void SetSourcePaused(AudioSourceId source, bool paused);
    void SetSourceGain(AudioSourceId source, float gain);
    void SetSourceLoop(AudioSourceId source, bool loop);
    // Any voice of the source running (not paused).
    bool IsSourcePlaying(AudioSourceId source) const;
    // Some voice plays `clip` (not paused), whichever source started it or none.
    bool IsClipPlaying(const AudioClip& clip) const;
    // Seconds into the source's main clip; 0 when it has none.
    double SourceTime(AudioSourceId source) const;

    int activeVoiceCount() const;
    // One-shots cut short to make room since the process started.
    std::uint64_t stolenVoiceCount() const;

private:
    struct Voice {
        const AudioClip* clip = nullptr;
        double position = 0.0; // in clip samples
        float gain = 0.0f;
        float scale = 1.0f;
        AudioSourceId source = 0;
        std::uint32_t generation = 0;
        std::uint64_t startSerial = 0;
        bool active = false;
        bool oneShot = false;
        bool loop = false;
        bool paused = false;
        bool ended = false; // set on the mix copy only
    };
    using VoiceTable = std::array<Voice, kVoiceCapacity>;

    // Caller holds mutex_.
    int FindMain(AudioSourceId source) const;
    int FreeSlot() const;
    int OldestOneShot() const;
    void Start(int slot, AudioSourceId source, const AudioClip& clip, float gain, float scale, bool loop,
               bool oneShot);

    static void Render(Voice& voice, float* out, int frames, int sampleRate, float gain);
    static void Skip(Voice& voice, double seconds);

    mutable std::mutex mutex_;
    VoiceTable voices_{};
    float masterGain_ = 1.0f;
    float outputGain_ = 1.0f;
    float outputGainDb_ = 0.0f;
    float ceiling_ = 1.0f;
    float releaseSeconds_ = 0.12f;
    bool muted_ = false;
    bool deviceDriven_ = false;
    AudioSourceId nextSourceId_ = 1;
    std::uint64_t nextSerial_ = 1;
    std::uint64_t stolen_ = 0;

    // The output side's copy; touched only inside Mix.
    VoiceTable mixCopy_{};
    float limiterGain_ = 1.0f; // the limiter's gain, carried from one Mix to the next
};

} // namespace bd
