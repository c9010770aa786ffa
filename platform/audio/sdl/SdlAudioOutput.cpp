/*
 * Connects the mixer to an SDL output device. Start opens the device, and SDL then calls Pull on
 * its own thread whenever it needs sound. One static record holds the device and its rate, with
 * device 0 meaning not running, so repeated starts and stops do nothing. The order of steps in
 * Start and Stop keeps Pull from seeing a rate that is not set.
 */
#include "platform/audio/sdl/SdlAudioOutput.h"

#include <SDL.h>

#include <string>

#include "platform/audio/AudioMixer.h"
#include "platform/engine/Log.h"

namespace bd {

namespace {
struct Output {
    SDL_AudioDeviceID device = 0;
    int sampleRate = 0;
};
// SDL keeps a pointer to the rate in here for as long as the device is open, so this must not be a
// local of the start function.
Output output;

// Runs on SDL's audio thread: it must not log, allocate or touch the engine.
void Pull(void* userdata, Uint8* stream, int length)
{
    const int rate = *static_cast<const int*>(userdata);
    // The length is in bytes and a stereo float frame takes 8, so 4096 bytes are 512 frames.
    const int frames = length / static_cast<int>(sizeof(float) * AudioMixer::kOutputChannels);
    AudioMixer::Shared().Mix(reinterpret_cast<float*>(stream), frames, rate);
}
} // namespace

bool StartSdlAudioOutput()
{
    if (output.device != 0) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogWarning(std::string("Audio: SDL could not start its audio system (") + SDL_GetError() +
                          "); the game runs silent");
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = AudioMixer::kPreferredSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = AudioMixer::kOutputChannels;
    wanted.samples = 512; // about 11 ms at 48 kHz: short enough for taps to feel immediate
    wanted.callback = &Pull;
    wanted.userdata = &output.sampleRate;
    SDL_AudioSpec obtained{};
    // SDL converts format and channel count for us; a different rate we resample ourselves.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(
        nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device == 0) {
        Debug::LogWarning(std::string("Audio: no sound output device could be opened (") + SDL_GetError() +
                          "); the game runs silent");
        // Balances the successful init above, as SDL counts the starts of a subsystem.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    output.device = device;
    // A device opens paused, so Pull cannot read the rate before it is stored here. The mixer is
    // also told about its new clock before sound starts, so the frame hook does not advance the
    // voices as well.
    output.sampleRate = obtained.freq;
    AudioMixer::Shared().SetDeviceDriven(true);
    SDL_PauseAudioDevice(device, 0);
    const char* driver = SDL_GetCurrentAudioDriver();
    Debug::Log("Audio: playing through '" + std::string(driver != nullptr ? driver : "?") + "' at " +
               std::to_string(obtained.freq) + " Hz");
    return true;
}

void StopSdlAudioOutput()
{
    if (output.device == 0) {
        return;
    }
    // Closing comes first because it ends the callbacks; only then can the rate be cleared and the
    // clock handed back to the frame hook.
    SDL_CloseAudioDevice(output.device);
    output = Output{};
    AudioMixer::Shared().SetDeviceDriven(false);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioOutputRunning() { return output.device != 0; }

void PauseSdlAudioOutput(bool paused)
{
    if (output.device != 0) {
        // The mixer stays device-driven during a pause, so with no callbacks the voices hold their
        // positions.
        SDL_PauseAudioDevice(output.device, paused ? 1 : 0);
    }
}

int SdlAudioOutputSampleRate() { return output.sampleRate; }

} // namespace bd
