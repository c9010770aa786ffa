/*
 * Turns component calls into commands to the shared mixer, addressed by the id taken at
 * construction. Setters store the value here and push it on, so voices already sounding follow.
 * Play and PlayOneShot first pass CanPlay, then ask the mixer for a voice, and report to the
 * recorder only if one was started. Position and playing state are read back from the mixer, not
 * kept here.
 */
#include "platform/audio/AudioSource.h"

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioRecorder.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace bd {

namespace {
float Clamp01(float value)
{
    // Written as a negated test so that NaN, which fails every comparison, also becomes 0.
    if (!(value > 0.0f)) {
        return 0.0f;
    }
    return value < 1.0f ? value : 1.0f;
}

void Report(const AudioSource& source, const AudioClip& clip, float volume, AudioPlayKind kind)
{
    if (!AudioRecorder::listening()) {
        return;
    }
    AudioRecorder::Record(AudioPlayRecord{Time::unscaledTimeAsDouble(), Time::frameCount(), clip.name(),
                                          source.gameObject().name(), volume, kind});
}
} // namespace

AudioSource::AudioSource() : id_(AudioMixer::Shared().NewSourceId())
{
    // A source can be built with no engine alive; it still gets its id, but there are no frames to
    // tie the mixer to.
    if (Engine::exists()) {
        AudioSystem::Install(Engine::current());
    }
}

AudioSource::~AudioSource() { AudioMixer::Shared().StopSource(id_); }

void AudioSource::setClip(const AudioClip* clip)
{
    if (clip == clip_) {
        return;
    }
    clip_ = clip;
    AudioMixer::Shared().StopMain(id_);
}

void AudioSource::setVolume(float volume)
{
    volume_ = Clamp01(volume);
    // Sends the audible gain, not the volume: setting 0.5 while muted sends 0, and the later
    // unmute sends 0.5.
    AudioMixer::Shared().SetSourceGain(id_, audibleGain());
}

void AudioSource::setLoop(bool loop)
{
    loop_ = loop;
    AudioMixer::Shared().SetSourceLoop(id_, loop);
}

void AudioSource::setMute(bool mute)
{
    mute_ = mute;
    AudioMixer::Shared().SetSourceGain(id_, audibleGain());
}

bool AudioSource::CanPlay(const char* call, const AudioClip* clip) const
{
    if (!isActiveAndEnabled()) {
        Debug::LogWarning(std::string("AudioSource '") + name() + "': " + call +
                          " on a disabled or inactive source does nothing; enable the source and its object first");
        return false;
    }
    if (clip == nullptr) {
        Debug::LogWarning(std::string("AudioSource '") + name() + "': " + call +
                          " without a clip does nothing; assign the clip first");
        return false;
    }
    return true;
}

void AudioSource::Play()
{
    if (!CanPlay("Play", clip_)) {
        return;
    }
    if (AudioMixer::Shared().PlayMain(id_, *clip_, audibleGain(), loop_)) {
        Report(*this, *clip_, audibleGain(), loop_ ? AudioPlayKind::Loop : AudioPlayKind::Once);
    }
}

void AudioSource::Pause() { AudioMixer::Shared().SetSourcePaused(id_, true); }

void AudioSource::UnPause() { AudioMixer::Shared().SetSourcePaused(id_, false); }

void AudioSource::Stop() { AudioMixer::Shared().StopSource(id_); }

void AudioSource::PlayOneShot(const AudioClip* clip, float volumeScale)
{
    if (!CanPlay("PlayOneShot", clip)) {
        return;
    }
    // There is no upper limit: volume 0.5 with scale 3 is reported as 1.5.
    const float scale = volumeScale > 0.0f ? volumeScale : 0.0f; // also NaN
    if (AudioMixer::Shared().PlayOneShot(id_, *clip, audibleGain(), scale)) {
        Report(*this, *clip, audibleGain() * scale, AudioPlayKind::OneShot);
    }
}

bool AudioSource::isPlaying() const { return AudioMixer::Shared().IsSourcePlaying(id_); }

float AudioSource::time() const { return static_cast<float>(AudioMixer::Shared().SourceTime(id_)); }

void AudioSource::OnEnable()
{
    // The null test lets a source without a clip be enabled quietly, where Play would warn. Play
    // also requires isActiveAndEnabled to be true by the time this runs.
    if (playOnAwake_ && clip_ != nullptr) {
        Play();
    }
}

void AudioSource::OnDisable()
{
    // Depends on the object being marked destroyed before its components are disabled; otherwise
    // the other branch would cut off its one-shots.
    if (gameObject().isDestroyed()) {
        AudioMixer::Shared().ReleaseSource(id_);
    } else {
        Stop();
    }
}

} // namespace bd
