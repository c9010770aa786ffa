#pragma once

namespace bd {

class Engine;

// Ties the shared AudioMixer to one Engine's frames. At the start of every frame it
// moves playback on by the frame's real time when no output device is the clock
// (headless runs, or no device could be opened), so sounds end and isPlaying turns
// false in step with the game; and it mutes the mixer while the screen is covered
// (Input::IsCovered(): a full-screen ad), unmuting when it clears. The first
// AudioSource of an engine installs it; the engine's hook owns it, so it lives exactly
// as long as the engine.
class AudioSystem {
public:
    // The engine's system, created and hooked in on first call.
    static AudioSystem& Install(Engine& engine);
    // The engine's system, or null if no source has been made in it yet.
    static AudioSystem* Of(const Engine& engine);

    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

private:
    explicit AudioSystem(const Engine& engine);
    void BeginFrame();

    const Engine* engine_;
    bool covered_ = false;
};

} // namespace bd
