#pragma once
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Component.h"

namespace bd {

class AudioClip;

// A sound emitter on an object: its own clip (played, paused, stopped, optionally
// looping) plus any number of overlapping one-shots, all at the source's volume.
// The voices live in the shared AudioMixer; this component only steers them, and
// changes (volume, mute, loop) reach voices already playing at once. It holds its
// clips by pointer: a clip must outlive every play of it (SoundBank clips do).
//
// Like the engines game programmers know: a play-on-awake source starts its clip
// each time it becomes enabled and active; disabling or deactivating it stops everything
// it plays; destroying its object (as a scene load does) stops its clip but lets one-shots
// already sounding play to their end; Play on a disabled source is refused with a warning.
// Every play is reported to the AudioRecorder, if one is listening.
class AudioSource final : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    const AudioClip* clip() const { return clip_; }
    // A different clip stops the one playing (one-shots go on).
    void setClip(const AudioClip* clip);
    float volume() const { return volume_; }
    // Clamped to 0..1.
    void setVolume(float volume);
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool playOnAwake) { playOnAwake_ = playOnAwake; }
    // Silences the source's voices without stopping them.
    bool mute() const { return mute_; }
    void setMute(bool mute);

    // Starts the clip from its beginning (restarting it if it plays).
    void Play();
    // Holds the clip and the one-shots where they are; UnPause goes on from there.
    void Pause();
    void UnPause();
    // Ends the clip and every one-shot.
    void Stop();
    // Plays `clip` once over whatever this source plays, at volume * volumeScale.
    void PlayOneShot(const AudioClip* clip, float volumeScale = 1.0f);

    // The clip or a one-shot is playing and not paused.
    bool isPlaying() const;
    // Seconds into the clip's current play (held while paused); 0 once it ended or stopped.
    float time() const;

    AudioSourceId id() const { return id_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    float audibleGain() const { return mute_ ? 0.0f : volume_; }
    bool CanPlay(const char* call, const AudioClip* clip) const;

    AudioSourceId id_;
    const AudioClip* clip_ = nullptr;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = true;
    bool mute_ = false;
};

} // namespace bd
