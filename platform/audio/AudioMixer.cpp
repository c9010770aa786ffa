/*
 * Sums the clips of a fixed voice table into a stereo buffer and passes the sum through a gain and
 * peak limiter. Playback calls fill or free slots of the table under one mutex, and Mix works on a
 * copy, then writes back positions and endings. Advance moves the same positions when no sound is
 * wanted, so a voice should be driven by one of the two clocks at a time. Start and the code that
 * frees a slot raise its generation, which is how Mix recognises that its copy is out of date.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Log.h"

namespace bd {

namespace {
float Clamp01(float value)
{
    // The test is negated because every comparison with NaN is false; `value <= 0.0f` would let
    // NaN through to the gains.
    if (!(value > 0.0f)) {
        return 0.0f; // also NaN
    }
    return value < 1.0f ? value : 1.0f;
}
} // namespace

AudioMixer& AudioMixer::Shared()
{
    // Initialisation of a function-local static is thread-safe, so the first caller builds the
    // mixer whichever thread it is on.
    static AudioMixer* mixer = new AudioMixer();
    return *mixer;
}

// ---- output side ----------------------------------------------------------------

void AudioMixer::Mix(float* out, int frames, int sampleRate)
{
    if (out == nullptr || frames <= 0) {
        return;
    }
    // Render adds to the buffer, so it has to start at zero. Clearing before the sample rate check
    // also means a bad rate yields silence, not whatever the buffer held.
    std::fill(out, out + static_cast<std::size_t>(frames) * kOutputChannels, 0.0f);
    if (sampleRate <= 0) {
        return;
    }
    float master = 0.0f;
    float outputGain = 1.0f;
    float ceiling = 1.0f;
    float release = 0.12f;
    {
        // Voices and settings are taken under the same lock, so one block is mixed from one
        // consistent state; a change made after this is heard in the next block.
        std::lock_guard lock(mutex_);
        mixCopy_ = voices_;
        master = muted_ ? 0.0f : masterGain_;
        outputGain = outputGain_;
        ceiling = ceiling_;
        release = releaseSeconds_;
    }
    for (Voice& voice : mixCopy_) {
        if (voice.active && !voice.paused) {
            // Muting only makes this product 0. Render still runs, so a muted voice keeps its
            // place and can end.
            Render(voice, out, frames, sampleRate, voice.gain * voice.scale * master);
        }
    }
    {
        std::lock_guard lock(mutex_);
        for (int i = 0; i < kVoiceCapacity; ++i) {
            Voice& live = voices_[static_cast<std::size_t>(i)];
            const Voice& mixed = mixCopy_[static_cast<std::size_t>(i)];
            if (!mixed.active || mixed.paused || live.generation != mixed.generation) {
                continue; // untouched here, or restarted/freed by the main thread meanwhile
            }
            // Only the position and the ending are written back, so a gain, loop or pause set
            // during the mix survives. For example, a slot copied at generation 5 and restarted
            // meanwhile is at 6, and the check above leaves its new position alone.
            live.position = mixed.position;
            if (mixed.ended) {
                live.active = false;
                ++live.generation;
            }
        }
    }
    // The limiter: a frame louder than the ceiling takes the gain down at once (both
    // channels alike, so the image holds), and the gain recovers exponentially.
    const float recovery = release > 0.0f ? 1.0f - std::exp(-1.0f / (release * static_cast<float>(sampleRate))) : 1.0f;
    float gain = limiterGain_;
    for (int frame = 0; frame < frames; ++frame) {
        float* pair = out + static_cast<std::size_t>(frame) * kOutputChannels;
        float peak = 0.0f;
        for (int c = 0; c < kOutputChannels; ++c) {
            pair[c] *= outputGain;
            peak = std::max(peak, std::fabs(pair[c]));
        }
        // Recovery comes before the peak test, so the gain finally used already fits this frame.
        // With ceiling 1 and a peak of 2 the gain drops to 0.5, and the frame comes out at exactly
        // 1.
        gain += (1.0f - gain) * recovery;
        if (peak * gain > ceiling) {
            gain = ceiling / peak;
        }
        for (int c = 0; c < kOutputChannels; ++c) {
            pair[c] = std::clamp(pair[c] * gain, -ceiling, ceiling); // NaN-safe bound
        }
    }
    // The gain carries over between blocks, so the recovery continues smoothly across their
    // border. A non-finite value is replaced, since it would otherwise spoil every later block.
    limiterGain_ = std::isfinite(gain) ? gain : 1.0f;
}

void AudioMixer::SetOutputStage(float gainDb, float ceiling, float releaseSeconds)
{
    std::lock_guard lock(mutex_);
    // Non-finite input is replaced before clamping, because std::clamp hands NaN straight back.
    outputGainDb_ = std::isfinite(gainDb) ? std::clamp(gainDb, -60.0f, 24.0f) : 0.0f;
    // Decibels to an amplitude factor: 20 dB gives 10, and -6 dB gives about 0.5.
    outputGain_ = std::pow(10.0f, outputGainDb_ / 20.0f);
    // The lower bound keeps the ceiling positive, so the limiter never scales the mix down to
    // nothing for good.
    ceiling_ = std::isfinite(ceiling) ? std::clamp(ceiling, 0.1f, 1.0f) : 1.0f;
    releaseSeconds_ = std::isfinite(releaseSeconds) ? std::clamp(releaseSeconds, 0.0f, 5.0f) : 0.12f;
}

float AudioMixer::outputGainDb() const
{
    std::lock_guard lock(mutex_);
    return outputGainDb_;
}

void AudioMixer::Render(Voice& voice, float* out, int frames, int sampleRate, float gain)
{
    if (!voice.clip->ready()) {
        // Still being synthesised (SoundBank::RenderInBackground): silent until it is,
        // but on time, so it comes in where it would have been.
        voice.position += static_cast<double>(frames) * voice.clip->frequency() / sampleRate;
        // With a known length, a clip whose whole duration passes before its samples are ready
        // ends unheard. With no known length the position just keeps counting, and the mixing loop
        // below wraps or ends it once the samples exist.
        if (const std::optional<std::size_t> known = voice.clip->knownSampleCount();
            known && voice.position >= static_cast<double>(*known)) {
            if (voice.loop && *known > 0) {
                voice.position = std::fmod(voice.position, static_cast<double>(*known));
            } else {
                voice.ended = true;
            }
        }
        return;
    }
    const auto samples = voice.clip->samples();
    const std::size_t count = samples.size();
    if (count == 0) {
        voice.ended = true;
        return;
    }
    const double length = static_cast<double>(count);
    // Clip samples to move per output frame: a 24000 Hz clip on a 48000 Hz output advances 0.5
    // each frame, so every second frame falls between two samples.
    const double step = static_cast<double>(voice.clip->frequency()) / sampleRate;
    double position = voice.position;
    for (int frame = 0; frame < frames; ++frame) {
        // Checked before each read, so the index stays inside the clip. fmod is used rather than
        // one subtraction because the position may be several lengths ahead after waiting for
        // samples: 250.5 in a clip of 100 becomes 50.5.
        if (position >= length) {
            if (!voice.loop) {
                voice.ended = true;
                break;
            }
            position = std::fmod(position, length);
        }
        const auto index = static_cast<std::size_t>(position);
        const float fraction = static_cast<float>(position - static_cast<double>(index));
        const float current = samples[index];
        float next = current; // a clip's last sample is held, not faded to nothing
        if (index + 1 < count) {
            next = samples[index + 1];
        } else if (voice.loop) {
            next = samples[0]; // a loop's last sample leads into its first
        }
        // Linear interpolation: at position 10.25, between samples 0.2 and 0.6, the value is 0.3
        // before gain. The mono result goes to both channels.
        const float value = (current + (next - current) * fraction) * gain;
        out[frame * kOutputChannels] += value;
        out[frame * kOutputChannels + 1] += value;
        position += step;
    }
    // Catches a clip that runs out on the block's last frame, so its slot is freed by this Mix
    // instead of staying taken until the next.
    if (!voice.loop && position >= length) {
        voice.ended = true;
    }
    voice.position = position;
}

// ---- main thread ----------------------------------------------------------------

void AudioMixer::Skip(Voice& voice, double seconds)
{
    // Seconds become clip samples, independent of any output rate: 0.5 s of a 48000 Hz clip is
    // 24000, which in a loop of 20000 samples wraps to 4000.
    voice.position += seconds * voice.clip->frequency();
    const std::optional<std::size_t> known = voice.clip->knownSampleCount();
    if (voice.loop && !known) {
        return; // a loop not made yet runs on; its position wraps once its length is known
    }
    // A non-looping clip without a known length is asked for its sample count here, which renders
    // it if that has not happened yet; without the length its end could not be found.
    const double length = static_cast<double>(known ? *known : voice.clip->sampleCount());
    if (voice.position < length) {
        return;
    }
    // An empty clip has no length to wrap by, so even a looping one is freed.
    if (voice.loop && length > 0.0) {
        voice.position = std::fmod(voice.position, length);
    } else {
        voice.active = false;
        ++voice.generation;
    }
}

void AudioMixer::Advance(double seconds)
{
    // Written this way round so NaN is rejected along with zero and negative steps.
    if (!(seconds > 0.0)) {
        return;
    }
    std::lock_guard lock(mutex_);
    for (Voice& voice : voices_) {
        if (voice.active && !voice.paused) {
            Skip(voice, seconds);
        }
    }
}

void AudioMixer::SetMasterGain(float gain)
{
    std::lock_guard lock(mutex_);
    masterGain_ = Clamp01(gain);
}

float AudioMixer::masterGain() const
{
    std::lock_guard lock(mutex_);
    return masterGain_;
}

void AudioMixer::SetMuted(bool muted)
{
    std::lock_guard lock(mutex_);
    muted_ = muted;
}

bool AudioMixer::muted() const
{
    std::lock_guard lock(mutex_);
    return muted_;
}

void AudioMixer::SetDeviceDriven(bool driven)
{
    std::lock_guard lock(mutex_);
    deviceDriven_ = driven;
}

bool AudioMixer::deviceDriven() const
{
    std::lock_guard lock(mutex_);
    return deviceDriven_;
}

AudioSourceId AudioMixer::NewSourceId()
{
    std::lock_guard lock(mutex_);
    AudioSourceId id = nextSourceId_++;
    if (id == 0) {
        id = nextSourceId_++; // wrapped after four billion sources: skip "no source"
    }
    return id;
}

// A source has at most one main voice, since PlayMain reuses the slot found here. Paused voices
// count too, so playing again after a pause restarts in the same slot.
int AudioMixer::FindMain(AudioSourceId source) const
{
    for (int i = 0; i < kVoiceCapacity; ++i) {
        const Voice& voice = voices_[static_cast<std::size_t>(i)];
        if (voice.active && !voice.oneShot && voice.source == source) {
            return i;
        }
    }
    return -1;
}

int AudioMixer::FreeSlot() const
{
    for (int i = 0; i < kVoiceCapacity; ++i) {
        if (!voices_[static_cast<std::size_t>(i)].active) {
            return i;
        }
    }
    return -1;
}

int AudioMixer::OldestOneShot() const
{
    int oldest = -1;
    for (int i = 0; i < kVoiceCapacity; ++i) {
        const Voice& voice = voices_[static_cast<std::size_t>(i)];
        // Serials only grow, so the smallest one marks the earliest start. Main voices are never
        // candidates, while paused and released one-shots are.
        if (voice.active && voice.oneShot &&
            (oldest < 0 || voice.startSerial < voices_[static_cast<std::size_t>(oldest)].startSerial)) {
            oldest = i;
        }
    }
    return oldest;
}

void AudioMixer::Start(int slot, AudioSourceId source, const AudioClip& clip, float gain, float scale, bool loop,
                       bool oneShot)
{
    Voice& voice = voices_[static_cast<std::size_t>(slot)];
    // The generation must outlive the reset below. Starting again from 0 could match the number in
    // a copy being mixed, and the old clip's position would then be written onto the new one.
    const std::uint32_t generation = voice.generation + 1;
    voice = Voice{};
    voice.clip = &clip;
    voice.gain = Clamp01(gain);
    // Unlike the gain, the scale has no upper limit, so a one-shot may be louder than its source;
    // the limiter bounds the sum.
    voice.scale = std::max(0.0f, std::isfinite(scale) ? scale : 0.0f);
    voice.source = source;
    voice.generation = generation;
    voice.startSerial = nextSerial_++;
    voice.active = true;
    voice.oneShot = oneShot;
    voice.loop = loop;
}

bool AudioMixer::PlayMain(AudioSourceId source, const AudioClip& clip, float gain, bool loop)
{
    std::unique_lock lock(mutex_);
    // Slots are tried in order of least harm: the source's own main voice, then a free slot, then
    // the oldest one-shot.
    int slot = FindMain(source);
    if (slot < 0) {
        slot = FreeSlot();
    }
    if (slot < 0) {
        slot = OldestOneShot();
        if (slot >= 0) {
            ++stolen_;
        }
    }
    if (slot < 0) {
        // The lock is dropped before the message is built and logged, so Mix does not wait for
        // that on the output thread.
        lock.unlock();
        Debug::LogWarning("AudioMixer: all " + std::to_string(kVoiceCapacity) +
                          " voices are busy with sources' own clips; '" + clip.name() +
                          "' was not played (stop sources that are no longer heard)");
        return false;
    }
    Start(slot, source, clip, gain, 1.0f, loop, false);
    return true;
}

bool AudioMixer::PlayOneShot(AudioSourceId source, const AudioClip& clip, float gain, float scale)
{
    std::unique_lock lock(mutex_);
    // The source's existing voices are not looked at, which is what lets its one-shots overlap.
    int slot = FreeSlot();
    if (slot < 0) {
        slot = OldestOneShot();
        if (slot >= 0) {
            ++stolen_;
        }
    }
    if (slot < 0) {
        lock.unlock();
        Debug::LogWarning("AudioMixer: all " + std::to_string(kVoiceCapacity) +
                          " voices are busy with sources' own clips; the one-shot '" + clip.name() +
                          "' was not played");
        return false;
    }
    Start(slot, source, clip, gain, scale, false, true);
    return true;
}

void AudioMixer::StopSource(AudioSourceId source)
{
    std::lock_guard lock(mutex_);
    for (Voice& voice : voices_) {
        if (voice.active && voice.source == source) {
            voice.active = false;
            ++voice.generation;
        }
    }
}

void AudioMixer::ReleaseSource(AudioSourceId source)
{
    std::lock_guard lock(mutex_);
    for (Voice& voice : voices_) {
        if (!voice.active || voice.source != source) {
            continue;
        }
        // A paused one-shot is freed instead, because Mix and Advance pass over paused voices and
        // it would hold its slot without ever reaching its end.
        if (voice.oneShot && !voice.paused) {
            voice.source = 0; // no source steers it any more; it ends with its clip
        } else {
            voice.active = false;
            ++voice.generation;
        }
    }
}

// Released one-shots carry source 0, an id NewSourceId never hands out, so no living source's
// voices are touched.
void AudioMixer::StopReleased() { StopSource(0); }

void AudioMixer::StopMain(AudioSourceId source)
{
    std::lock_guard lock(mutex_);
    if (const int slot = FindMain(source); slot >= 0) {
        Voice& voice = voices_[static_cast<std::size_t>(slot)];
        voice.active = false;
        ++voice.generation;
    }
}

void AudioMixer::SetSourcePaused(AudioSourceId source, bool paused)
{
    std::lock_guard lock(mutex_);
    for (Voice& voice : voices_) {
        if (voice.active && voice.source == source) {
            // Reaches only voices active now; one started later begins unpaused, because Start
            // resets the slot.
            voice.paused = paused;
        }
    }
}

void AudioMixer::SetSourceGain(AudioSourceId source, float gain)
{
    const float clamped = Clamp01(gain);
    std::lock_guard lock(mutex_);
    for (Voice& voice : voices_) {
        if (voice.active && voice.source == source) {
            // The one-shot's scale is kept apart and multiplied in by Mix, so a volume change
            // preserves it: gain 0.5 with scale 0.4 sounds at 0.2.
            voice.gain = clamped;
        }
    }
}

void AudioMixer::SetSourceLoop(AudioSourceId source, bool loop)
{
    std::lock_guard lock(mutex_);
    // Only the main voice is changed; one-shots start with looping off and keep it off.
    if (const int slot = FindMain(source); slot >= 0) {
        voices_[static_cast<std::size_t>(slot)].loop = loop;
    }
}

bool AudioMixer::IsSourcePlaying(AudioSourceId source) const
{
    std::lock_guard lock(mutex_);
    for (const Voice& voice : voices_) {
        if (voice.active && !voice.paused && voice.source == source) {
            return true;
        }
    }
    return false;
}

bool AudioMixer::IsClipPlaying(const AudioClip& clip) const
{
    std::lock_guard lock(mutex_);
    // Clips are compared by address, so a copy of the same clip does not count.
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& voice) { return voice.active && !voice.paused && voice.clip == &clip; });
}

double AudioMixer::SourceTime(AudioSourceId source) const
{
    std::lock_guard lock(mutex_);
    const int slot = FindMain(source);
    if (slot < 0) {
        return 0.0;
    }
    const Voice& voice = voices_[static_cast<std::size_t>(slot)];
    double position = voice.position;
    // A loop not made yet has run on unwrapped; its length (made now, if need be) wraps it.
    if (const std::size_t length = voice.loop ? voice.clip->sampleCount() : 0; length > 0) {
        position = std::fmod(position, static_cast<double>(length));
    }
    return position / voice.clip->frequency();
}

int AudioMixer::activeVoiceCount() const
{
    std::lock_guard lock(mutex_);
    // Paused voices are included, as they still occupy a slot.
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

std::uint64_t AudioMixer::stolenVoiceCount() const
{
    std::lock_guard lock(mutex_);
    return stolen_;
}

} // namespace bd
